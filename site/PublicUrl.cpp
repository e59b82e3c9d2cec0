/*
 * Checks the configured public address and builds a default one from the listening address.
 * IsPublicUrl strips the scheme, splits the rest at its first '/', and passes the part before it
 * to IsAuthority and the rest to IsPath, which accept only listed characters, so '?', '#', ';',
 * '@' or a blank fails the whole address.
 */
#include "site/PublicUrl.h"

#include <cctype>

namespace site {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// At most five digits, so the sum fits an int; leading zeros pass ("080" is 80), while 0 and
// anything above 65535 fail.
bool IsPort(std::string_view text) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int port = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        port = port * 10 + (c - '0');
    }
    return port >= 1 && port <= 65535;
}

// A host name or IPv4 address, or an IPv6 address in brackets, with an optional ":port".
bool IsAuthority(std::string_view authority) {
    std::string_view host = authority;
    std::string_view rest;
    // "[]" (close == 1) is refused; inside the brackets only hex digits, ':' and '.' may stand,
    // and what follows ']' must be empty or ":port".
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) {
            return false;
        }
        for (const char c : authority.substr(1, close - 1)) {
            if (!IsHex(c) && c != ':' && c != '.') {
                return false;
            }
        }
        host = {};
        rest = authority.substr(close + 1);
    } else {
        // Without brackets the first colon starts the port, so a bare IPv6 address such as
        // "fe80::1" fails the port check.
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
        if (host.empty()) {
            return false;
        }
        for (const char c : host) {
            if (!IsAlnum(c) && c != '-' && c != '.' && c != '_') {
                return false;
            }
        }
    }
    return rest.empty() || (rest.front() == ':' && IsPort(rest.substr(1)));
}

// Path characters that stay one value in an INI line and need no escaping in a request.
bool IsPath(std::string_view path) {
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '%') {
            // A '%' needs two hex digits after it: "%4" at the end or "%zz" fails.
            if (i + 2 >= path.size() || !IsHex(path[i + 1]) || !IsHex(path[i + 2])) {
                return false;
            }
            continue;
        }
        if (!IsAlnum(c) &&
            std::string_view("-._~/:@!$&'()*+,=").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsPublicUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || url.back() != '/') {
        return false;
    }
    return IsAuthority(rest.substr(0, slash)) && IsPath(rest.substr(slash));
}

std::string ListeningUrl(const std::string& host, int port) {
    const bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
}

}  // namespace site
