#pragma once

// An httplib server that serves each connection through a ConnectionStream, so the figures of
// SiteLimits hold for every client: a fixed pool of workers, a bounded request head, time-outs
// and a deadline for each request, a bounded keep-alive, and no request bodies. Each head is
// read and checked here (CheckRequestHead) before httplib sees it; a head that is refused is
// answered here and its connection closed.
//
// httplib offers no public way to own a connection's reads, so this class replaces its
// connection loop (the private virtual process_and_close_socket, calling the protected
// process_request) and uses its listening socket. Those are internals of the one version this
// was written against, which the build checks (see CMakeLists.txt and the static_assert).

#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>

#include "site/ConnectionStream.h"
#include "site/RequestHead.h"
#include "site/SiteLimits.h"

namespace site {

class GuardedHttpServer final : public httplib::Server, private ConnectionHost {
public:
    // Told of every refused head, from the worker that refused it.
    using RefusalListener = std::function<void(const HeadCheck& refusal)>;

    explicit GuardedHttpServer(const SiteLimits& limits);

    void SetRefusalListener(RefusalListener listener) { onRefused_ = std::move(listener); }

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

    // Answers a refused head and leaves the connection to be closed.
    void Refuse(ConnectionStream& stream, const HeadCheck& refusal) const;
    void StopOnce();
    bool Stopping() const override;
    // Someone waits for a worker.
    bool Crowded() const override;

    const SiteLimits limits_;
    RefusalListener onRefused_;
    // Accepted connections that no worker has taken up yet.
    std::atomic<size_t> waiting_{0};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> stopped_{false};
};

}  // namespace site
