/*
 * Serves the site's content from the data folder, reading the disk again on every call.
 * VersionReply loads products.ini through SimpleIni and compares dates as YYYYMMDD numbers from
 * ParseDate. AdConfig reads ad/<id>.ini and puts in the base address. File maps a request path to
 * a file below files/ through PathSegments, canonical paths and IsWithin. IsProductId guards both
 * uses of an id, so an id can only name an INI section or a single file name.
 */
#include "site/SiteContent.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#define SI_NO_CONVERSION
// Debian's SimpleIni keeps the template bodies behind this switch.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace site {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not expanded again.
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Splits a request path into its segments; none when one of them could leave the folder or
// would mean something else to the file system than to the client.
std::optional<std::vector<std::string>> PathSegments(std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') {
        return std::nullopt;
    }
    for (const char c : requestPath) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\') {
            return std::nullopt;
        }
    }
    std::vector<std::string> segments;
    size_t start = 1;
    // "/a//b/" gives ["a", "b"], since empty segments from doubled or trailing slashes are
    // dropped. "/" gives no segments, which File turns into files/index.html.
    while (start <= requestPath.size()) {
        const size_t end = std::min(requestPath.find('/', start), requestPath.size());
        const std::string_view segment = requestPath.substr(start, end - start);
        // Refused rather than normalised, so "/x/../y" never reaches the file system.
        if (segment == "." || segment == "..") {
            return std::nullopt;
        }
        if (!segment.empty()) {
            segments.emplace_back(segment);
        }
        start = end + 1;
    }
    return segments;
}

// True when `inner` is `folder` itself or lies below it; both canonical.
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& folder) {
    // Compares path elements, not characters: "/srv/files2/a" is not within "/srv/files", since
    // "files2" and "files" differ.
    const auto [folderEnd, innerEnd] =
        std::mismatch(folder.begin(), folder.end(), inner.begin(), inner.end());
    return folderEnd == folder.end();
}

}  // namespace

SiteContent::SiteContent(std::filesystem::path root) : root_(std::move(root)) {
    if (!std::filesystem::is_directory(root_)) {
        throw std::runtime_error("not a folder: " + root_.string());
    }
}

std::string SiteContent::VersionReply(const std::string& productId,
                                      const std::string& version) const {
    CSimpleIniA products(/*a_bIsUtf8=*/true);
    // A bad id or an unreadable products.ini answers "0", the same as an unknown product;
    // SimpleIni's LoadFile returns a negative code on failure.
    if (!IsProductId(productId) || products.LoadFile((root_ / "products.ini").c_str()) < 0) {
        return "0";
    }
    // A product without release_date yields "", which ParseDate refuses, so the reply is "0".
    const std::optional<int> released =
        ParseDate(products.GetValue(productId.c_str(), "release_date", ""));
    const std::optional<int> asked = ParseDate(version);
    // A release of 2024-03-01 (20240301) against version 2024-02-15 (20240215) gives "1"; an equal
    // date gives "0".
    return released && asked && *released > *asked ? "1" : "0";
}

std::optional<std::string> SiteContent::AdConfig(const std::string& productId,
                                                 const std::string& siteBase) const {
    if (!IsProductId(productId)) {
        return std::nullopt;
    }
    // IsProductId keeps the name a plain file name inside ad/; a missing or unreadable file leaves
    // config empty.
    std::optional<std::string> config = ReadFile(root_ / "ad" / (productId + ".ini"));
    if (config) {
        ReplaceAll(*config, "{{site}}", siteBase);
    }
    return config;
}

SiteFile SiteContent::File(std::string_view requestPath) const {
    SiteFile file;
    const std::optional<std::vector<std::string>> segments = PathSegments(requestPath);
    if (!segments) {
        file.Result = SiteFile::Outcome::Refused;
        return file;
    }
    std::filesystem::path wanted = FilesFolder();
    for (const std::string& segment : *segments) {
        wanted /= segment;
    }
    // Only a trailing slash adds index.html, so "/sub" naming a folder is no regular file and ends
    // up Missing.
    if (requestPath.back() == '/') {
        wanted /= "index.html";
    }
    // Links are resolved before the check, so one that points out of files/ finds nothing.
    std::error_code error;
    // canonical fails for a path that does not exist, and that error is answered with the default
    // outcome, Missing.
    const std::filesystem::path folder = std::filesystem::canonical(FilesFolder(), error);
    const std::filesystem::path real =
        error ? std::filesystem::path() : std::filesystem::canonical(wanted, error);
    if (error || !IsWithin(real, folder) || !std::filesystem::is_regular_file(real, error)) {
        return file;
    }
    std::optional<std::string> body = ReadFile(real);
    if (body) {
        file.Result = SiteFile::Outcome::Found;
        file.Body = std::move(*body);
        file.ContentType = ContentTypeFor(real);
    }
    return file;
}

std::string SiteContent::ContentTypeFor(const std::filesystem::path& file) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".ini", "text/plain; charset=utf-8"},
        {".css", "text/css"},
        {".js", "text/javascript"},
        {".json", "application/json"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".bmp", "image/bmp"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
    };
    // Lowercased, so "LOGO.PNG" gets image/png; a name without an extension gives "" and falls
    // through to application/octet-stream.
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [known, type] : kTypes) {
        if (extension == known) {
            return type;
        }
    }
    return "application/octet-stream";
}

bool SiteContent::IsProductId(const std::string& text) {
    // A leading '.' refuses "." and ".."; with no '/' allowed, an id is a single path element.
    if (text.empty() || text.front() == '.') {
        return false;
    }
    for (const char c : text) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::optional<int> SiteContent::ParseDate(std::string_view text) {
    // Exactly ten bytes with '-' at places 4 and 7, so the loop below fills all eight digits.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int digits[8];
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) {
            continue;
        }
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        digits[n++] = text[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // ok() rejects month 13 or "2023-02-29". "2024-02-29" becomes 20240229, and with two digits
    // for month and day, numeric order matches date order.
    if (!date.ok()) {
        return std::nullopt;
    }
    return year * 10000 + month * 100 + day;
}

std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!query.empty()) {
        const size_t end = query.find('&');
        const std::string_view piece = query.substr(0, end);
        // "id=a&&ver=b" gives ("id","a") and ("ver","b"); "a=b=c" gives ("a","b=c"); a piece
        // without '=' gets an empty value.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (piece.empty()) {
            continue;
        }
        const size_t equals = piece.find('=');
        pairs.emplace_back(std::string(piece.substr(0, equals)),
                           equals == std::string_view::npos
                               ? std::string()
                               : std::string(piece.substr(equals + 1)));
    }
    return pairs;
}

std::string QueryValue(std::string_view query, std::string_view key) {
    // The whole query is split again on each call; a missing key and an empty value both give "".
    for (const auto& [name, value] : ParseQuery(query)) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

}  // namespace site
