#pragma once

// What the reference service site serves, read from its data folder on every request (so a
// deployer may edit the folder while the site runs):
//
//   products.ini   one section per product identifier, key "release_date" = YYYY-MM-DD
//   ad/<id>.ini    the banner configuration of product <id>; "{{site}}" in it stands for the
//                  site's public base address
//   files/         pictures and pages, served as they are below "/"; a symbolic link is
//                  followed only as far as it stays inside files/

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace site {

// One file of files/ for a request path: its bytes and their media type when found.
struct SiteFile {
    enum class Outcome { Found, Missing, Refused };
    Outcome Result = Outcome::Missing;
    std::string Body;
    std::string ContentType;
};

class SiteContent final {
public:
    // Raises std::runtime_error naming the folder when it is not a folder.
    explicit SiteContent(std::filesystem::path root);

    // "1" when the release date kept for the product is later than the date in `version`,
    // otherwise "0" (unknown product, or a date that does not read).
    std::string VersionReply(const std::string& productId, const std::string& version) const;
    // The product's banner configuration with "{{site}}" replaced; none when there is none.
    std::optional<std::string> AdConfig(const std::string& productId,
                                        const std::string& siteBase) const;
    std::filesystem::path FilesFolder() const { return root_ / "files"; }
    // The file for a decoded request path ("/ad/banner0.jpg"; "/" and ".../" mean index.html).
    // Refused: a path with a control character, a backslash, or a "." or ".." segment. Missing:
    // no such regular file, or one whose real place, links resolved, is outside files/.
    SiteFile File(std::string_view requestPath) const;

    // Letters, digits, '_', '-' and '.', not starting with '.': never a path of its own.
    static bool IsProductId(const std::string& text);
    // A date written YYYY-MM-DD as the number YYYYMMDD; none when it is not a valid date.
    static std::optional<int> ParseDate(std::string_view text);
    // The media type for a file name's extension; application/octet-stream when unknown.
    static std::string ContentTypeFor(const std::filesystem::path& file);

private:
    std::filesystem::path root_;
};

// The pairs of a raw query ("id=a&&ver=b"), in order, split at '&' and the first '='; empty
// pieces are skipped and nothing is decoded, as the program encodes nothing.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query);
// The value of the first pair with that key; empty when there is none.
std::string QueryValue(std::string_view query, std::string_view key);

}  // namespace site
