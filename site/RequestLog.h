#pragma once

// The site's request log: one line per request, safe to read on a terminal whatever a client
// put into its request.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace site {

// Control characters (NUL to 0x1F and DEL) and the backslash written as "\xNN", so a request
// can neither break a line of the log, forge a second one nor steer a terminal; other bytes
// stay as they are.
std::string EscapeForLog(std::string_view text);

// One line per request ("GET /ver.php?id=a&&ver=b"), escaped, flushed at once, from any thread.
class RequestLog final {
public:
    // Writes to the stream; the caller keeps it open for the log's lifetime.
    explicit RequestLog(std::FILE* stream) : stream_(stream) {}
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void Write(std::string_view line);

private:
    std::mutex lock_;
    std::FILE* stream_;
};

}  // namespace site
