#pragma once

// The reference service site over cpp-httplib: "ver.php", "ad/ad_cfg.php" and the files of the
// data folder, with every request line written to a log as it arrives.

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "site/SiteContent.h"

namespace httplib {
class Server;
}

namespace site {

// One line per request ("GET /ver.php?id=a&&ver=b"), flushed at once, from any thread.
class RequestLog final {
public:
    // Writes to the stream; the caller keeps it open for the log's lifetime.
    explicit RequestLog(std::FILE* stream) : stream_(stream) {}
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void Write(const std::string& line);

private:
    std::mutex lock_;
    std::FILE* stream_;
};

class SiteServer final {
public:
    SiteServer(SiteContent content, RequestLog& log);
    ~SiteServer();
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    // Binds the address; port 0 picks a free one. Returns the port, or -1 on failure.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not.
    bool Run();
    // From any thread.
    void Stop();

private:
    SiteContent content_;
    RequestLog& log_;
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace site
