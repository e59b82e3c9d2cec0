#pragma once

// The reference service site over cpp-httplib: "ver.php", "ad/ad_cfg.php" and the files of the
// data folder, with every request line written to a log as it arrives.

#include <memory>
#include <string>

#include "site/RequestLog.h"
#include "site/SiteContent.h"
#include "site/SiteLimits.h"

namespace site {

class GuardedHttpServer;

class SiteServer final {
public:
    SiteServer(SiteContent content, RequestLog& log, const SiteLimits& limits = SiteLimits());
    ~SiteServer();
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    // The address handed out as "{{site}}" (see IsPublicUrl); set before Run. Without it the
    // site hands out the address it listens on.
    void SetPublicUrl(std::string url) { publicUrl_ = std::move(url); }
    const std::string& PublicUrl() const { return publicUrl_; }

    // Binds the address; port 0 picks a free one. Returns the port, or -1 on failure.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not.
    bool Run();
    // From any thread, also before Run has begun to listen. Connections waiting on their
    // clients end within a tenth of a second.
    void Stop();

private:
    SiteContent content_;
    RequestLog& log_;
    std::string publicUrl_;
    std::unique_ptr<GuardedHttpServer> server_;
};

}  // namespace site
