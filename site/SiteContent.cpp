#include "site/SiteContent.h"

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
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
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
    if (!IsProductId(productId) || products.LoadFile((root_ / "products.ini").c_str()) < 0) {
        return "0";
    }
    const std::optional<int> released =
        ParseDate(products.GetValue(productId.c_str(), "release_date", ""));
    const std::optional<int> asked = ParseDate(version);
    return released && asked && *released > *asked ? "1" : "0";
}

std::optional<std::string> SiteContent::AdConfig(const std::string& productId,
                                                 const std::string& siteBase) const {
    if (!IsProductId(productId)) {
        return std::nullopt;
    }
    std::optional<std::string> config = ReadFile(root_ / "ad" / (productId + ".ini"));
    if (config) {
        ReplaceAll(*config, "{{site}}", siteBase);
    }
    return config;
}

bool SiteContent::IsProductId(const std::string& text) {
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
    for (const auto& [name, value] : ParseQuery(query)) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

}  // namespace site
