#include "site/GuardedHttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace site {
namespace {

// Connections the system holds for the accepting thread.
constexpr int kListenBacklog = 128;

// When the connection a worker is about to serve was accepted.
thread_local ConnectionStream::Clock::time_point tAccepted;

// httplib's thread pool, counting the connections that wait for a worker and noting when each
// one was accepted.
class WatchedPool final : public httplib::TaskQueue {
public:
    WatchedPool(size_t workers, std::atomic<size_t>& waiting) : pool_(workers), waiting_(waiting) {}

    void enqueue(std::function<void()> serve) override {
        ++waiting_;
        pool_.enqueue([this, serve = std::move(serve), accepted = ConnectionStream::Clock::now()] {
            --waiting_;
            tAccepted = accepted;
            serve();
        });
    }
    void shutdown() override { pool_.shutdown(); }

private:
    httplib::ThreadPool pool_;
    std::atomic<size_t>& waiting_;
};

}  // namespace

bool DeclaresBody(const httplib::Request& request) {
    const std::string length = request.get_header_value("Content-Length");
    return request.has_header("Transfer-Encoding") ||
           (!length.empty() && length.find_first_not_of('0') != std::string::npos);
}

GuardedHttpServer::GuardedHttpServer(const SiteLimits& limits) : limits_(limits) {
    // httplib makes the pool once it is running, so a stop asked for before then lands here.
    new_task_queue = [this] {
        auto* pool = new WatchedPool(limits_.Workers, waiting_);
        if (stopRequested_) {
            StopOnce();
        }
        return pool;
    };
    // Nothing here reads a body; should httplib ever try, it refuses anything at all.
    set_payload_max_length(0);
    // Only what httplib announces in its Keep-Alive header; the waits themselves are ours.
    set_keep_alive_max_count(limits_.KeepAliveRequests);
    set_keep_alive_timeout(std::max<time_t>(
        1, std::chrono::ceil<std::chrono::seconds>(limits_.KeepAliveIdle).count()));
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    ConnectionStream stream(sock, tAccepted, limits_, *this);
    bool served = false;
    for (size_t count = 1; count <= limits_.KeepAliveRequests && stream.WaitForRequest(); ++count) {
        stream.BeginRequest();
        bool parsed = false;
        bool bodyLeft = false;
        bool clientCloses = false;
        served = process_request(stream, count == limits_.KeepAliveRequests, clientCloses,
                                 [&parsed, &bodyLeft](httplib::Request& request) {
                                     parsed = true;
                                     bodyLeft = DeclaresBody(request);
                                 });
        // Only a clean exchange leaves the stream at the next request: not a head that did not
        // parse or broke a limit, nor a body left unread.
        if (!served || !parsed || bodyLeft || clientCloses || stream.Broken()) {
            break;
        }
    }
    stream.DrainBeforeClose();
    ::close(sock);
    return served;
}

int GuardedHttpServer::BindWithBacklog(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    // Listening again on a listening socket only changes the length of its queue.
    if (bound > 0 && ::listen(svr_sock_, kListenBacklog) != 0) {
        return -1;
    }
    return bound;
}

void GuardedHttpServer::RequestStop() {
    stopRequested_ = true;
    StopOnce();
}

void GuardedHttpServer::StopOnce() {
    if (is_running() && !stopped_.exchange(true)) {
        stop();
    }
}

bool GuardedHttpServer::Stopping() const {
    return svr_sock_ == INVALID_SOCKET;
}

bool GuardedHttpServer::Crowded() const {
    return waiting_ > 0;
}

}  // namespace site
