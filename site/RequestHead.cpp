/*
 * Reads a request head strictly and stops at the first fault. CheckRequestHead splits the bytes
 * into CRLF-ended lines and hands the first to ReadRequestLine. It then walks the field lines,
 * counting Host and Content-Length and parsing the length. Each refusal comes from Refuse with a
 * status and a fault text that quotes at most kQuoted bytes of the client's input. An accepted
 * head comes back with Status 0 and its Head filled.
 */
#include "site/RequestHead.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace site {
namespace {

constexpr std::string_view kCrlf = "\r\n";
// A fault quotes at most this much of what the client sent.
constexpr size_t kQuoted = 64;
// More digits than this could overflow; no body of the site comes near.
constexpr size_t kMaxLengthDigits = 18;

// Only ASCII letters, digits and the listed punctuation count; blanks, control bytes, ':' and
// bytes above 0x7F do not.
bool IsTokenChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
        (byte >= 'A' && byte <= 'Z')) {
        return true;
    }
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Field content: visible characters, blanks and bytes beyond ASCII.
bool IsValueChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A 70-byte text is quoted as its first 64 bytes followed by ..., inside the quotes; nothing is
// escaped here.
std::string Quoted(std::string_view text) {
    const bool cut = text.size() > kQuoted;
    return "\"" + std::string(text.substr(0, kQuoted)) + (cut ? "...\"" : "\"");
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

HeadCheck Refuse(int status, std::string fault) {
    HeadCheck check;
    check.Status = status;
    check.Fault = std::move(fault);
    return check;
}

// The lines of the head without their CRLF (the last one the empty line); false when a CR or LF
// stands anywhere but in a CRLF.
bool SplitLines(std::string_view head, std::vector<std::string_view>& lines) {
    while (!head.empty()) {
        const size_t end = head.find_first_of("\r\n");
        // find_first_of stops at either CR or LF, and the next two bytes must then be exactly
        // CRLF. A lone CR or LF fails, and so do trailing bytes with no line end at all.
        if (end == std::string_view::npos || head.substr(end, 2) != kCrlf) {
            return false;
        }
        lines.push_back(head.substr(0, end));
        head.remove_prefix(end + 2);
    }
    return true;
}

bool IsHttpVersion(std::string_view version) {
    return version.size() == 8 && version.substr(0, 5) == "HTTP/" &&
           std::isdigit(static_cast<unsigned char>(version[5])) && version[6] == '.' &&
           std::isdigit(static_cast<unsigned char>(version[7]));
}

HeadCheck ReadRequestLine(std::string_view line, RequestHead& head) {
    const size_t first = line.find(' ');
    // npos is carried over, so a line with no space falls into the check below.
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    // Exactly two spaces: a third anywhere, as in "GET /a b HTTP/1.1" or "GET  / HTTP/1.1",
    // refuses the line.
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
        return Refuse(400, "the request line is not \"method target version\": " + Quoted(line));
    }
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!IsToken(method)) {
        return Refuse(400, "the method is not a token: " + Quoted(method));
    }
    const bool visible = std::all_of(target.begin(), target.end(), [](char c) {
        return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    if (target.empty() || !visible) {
        return Refuse(400, "the request target holds a blank or control character: " +
                               Quoted(target));
    }
    // Another well-formed HTTP/d.d such as HTTP/2.0 gets 505; anything else, such as HTTP/1.10,
    // gets 400.
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        return Refuse(IsHttpVersion(version) ? 505 : 400,
                      "the version is not HTTP/1.1 or HTTP/1.0: " + Quoted(version));
    }
    head.Method = method;
    head.Target = target;
    head.Version = version;
    return {};
}

bool ParseLength(std::string_view text, std::uint64_t& length) {
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (text.empty() || text.size() > kMaxLengthDigits || !digits ||
        (text.size() > 1 && text.front() == '0')) {
        return false;
    }
    length = 0;
    for (const char c : text) {
        length = length * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

}  // namespace

HeadCheck CheckRequestHead(std::string_view head) {
    std::vector<std::string_view> lines;
    // "GET / HTTP/1.1\r\n\r\n" gives ["GET / HTTP/1.1", ""]. An empty head has fewer than two
    // lines and is refused here.
    if (!SplitLines(head, lines) || lines.size() < 2 || !lines.back().empty()) {
        return Refuse(400, "a line of the head does not end with CRLF");
    }
    // With the closing empty line dropped, any empty line left in the list means the head went on
    // after it.
    lines.pop_back();
    HeadCheck check;
    if (HeadCheck refused = ReadRequestLine(lines.front(), check.Head); !refused.Accepted()) {
        return refused;
    }
    int lengths = 0;
    int hosts = 0;
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
        if (line->empty()) {
            return Refuse(400, "the head goes on after its empty line");
        }
        if (IsBlank(line->front())) {
            return Refuse(400, "a field line is folded onto the one before: " + Quoted(*line));
        }
        const size_t colon = line->find(':');
        if (colon == std::string_view::npos) {
            return Refuse(400, "a field line has no colon: " + Quoted(*line));
        }
        const std::string_view name = line->substr(0, colon);
        if (!IsToken(name)) {
            return Refuse(400, "the field name " + Quoted(name) +
                                   " holds a blank or control character before the colon");
        }
        // Only leading and trailing blanks are trimmed; blanks inside the value stay and are
        // allowed.
        const std::string_view value = TrimBlanks(line->substr(colon + 1));
        if (!std::all_of(value.begin(), value.end(), IsValueChar)) {
            return Refuse(400, "the value of " + std::string(name) + " holds a control character");
        }
        // Refused whatever its value, so Content-Length is the only body framing that can pass.
        if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
            return Refuse(400, "Transfer-Encoding is not taken: " + Quoted(value));
        }
        // The count rises only when the name matches case-insensitively, so "host" and "HOST"
        // count as the same field.
        if (EqualsIgnoringCase(name, "Host") && ++hosts > 1) {
            return Refuse(400, "more than one Host");
        }
        if (EqualsIgnoringCase(name, "Content-Length")) {
            // A repeat is refused before its value is parsed.
            if (++lengths > 1) {
                return Refuse(400, "more than one Content-Length");
            }
            if (!ParseLength(value, check.Head.ContentLength)) {
                return Refuse(400, "Content-Length is not a plain decimal: " + Quoted(value));
            }
        }
    }
    return check;
}

}  // namespace site
