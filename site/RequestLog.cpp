/*
 * Escapes log lines byte by byte and writes each one under a mutex, so lines from concurrent
 * workers never interleave.
 */
#include "site/RequestLog.h"

namespace site {

std::string EscapeForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // '\n' becomes "\x0A" and '\\' becomes "\x5C", so a literal "\x0A" in a request stays
        // distinct from an escaped newline.
        if (byte < 0x20 || byte == 0x7F || c == '\\') {
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

void RequestLog::Write(std::string_view line) {
    const std::string escaped = EscapeForLog(line);
    const std::lock_guard<std::mutex> lock(lock_);
    std::fputs(escaped.c_str(), stream_);
    std::fputc('\n', stream_);
    std::fflush(stream_);
}

}  // namespace site
