#pragma once

// An httplib server that serves each connection through a ConnectionStream, so the figures of
// SiteLimits hold for every client: a fixed pool of workers, a bounded request head, time-outs
// and a deadline for each request, a bounded keep-alive, and no request bodies.

#include <httplib.h>

#include <atomic>

#include "site/ConnectionStream.h"
#include "site/SiteLimits.h"

namespace site {

// True when a request says a body follows (a Content-Length other than 0, or any
// Transfer-Encoding). No route here reads one, so such a request is refused and its connection
// closed: the unread body must not be taken for the next request.
bool DeclaresBody(const httplib::Request& request);

class GuardedHttpServer final : public httplib::Server, private ConnectionHost {
public:
    explicit GuardedHttpServer(const SiteLimits& limits);

    const SiteLimits& Limits() const { return limits_; }
    // Binds like bind_to_port (port 0: any free port) with room for a burst of connections:
    // httplib's own queue of five drops the rest, which then retry a second later. Returns the
    // port, or -1.
    int BindWithBacklog(const std::string& host, int port);
    // Ends listen_after_bind from any thread, also when it has not started listening yet
    // (httplib's stop alone does nothing then, and the server would listen for ever).
    void RequestStop();

private:
    // Replaces httplib's own keep-alive loop, which waits on a client without limit.
    bool process_and_close_socket(socket_t sock) override;

    void StopOnce();
    bool Stopping() const override;
    // Someone waits for a worker.
    bool Crowded() const override;

    const SiteLimits limits_;
    // Accepted connections that no worker has taken up yet.
    std::atomic<size_t> waiting_{0};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> stopped_{false};
};

}  // namespace site
