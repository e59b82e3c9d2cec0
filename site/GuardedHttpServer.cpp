#include "site/GuardedHttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "site/RequestLog.h"

// process_and_close_socket, process_request and svr_sock_ are httplib's internals: another
// version may have renamed them, or read a connection in a way this loop does not expect.
static_assert(std::string_view(CPPHTTPLIB_VERSION) == "0.11.4",
              "GuardedHttpServer replaces cpp-httplib 0.11.4's connection loop; check it against "
              "this version of cpp-httplib before changing the version here");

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

const char* ReasonPhrase(int status) {
    switch (status) {
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Bad Request";
    }
}

// What a head that ReadHead could not complete, or CheckRequestHead refused, is answered with;
// nullopt when there is no one left to answer.
std::optional<HeadCheck> RefusalOf(ConnectionStream& stream, const SiteLimits& limits) {
    HeadCheck check;
    switch (stream.ReadHead()) {
        case ConnectionStream::HeadRead::Gone:
            return std::nullopt;
        case ConnectionStream::HeadRead::RequestLineTooLong:
            check.Status = 414;
            check.Fault = "the request line is longer than " +
                          std::to_string(limits.MaxRequestLineBytes) + " bytes";
            return check;
        case ConnectionStream::HeadRead::HeadTooLarge:
            check.Status = 431;
            check.Fault = "the head is over " + std::to_string(limits.MaxHeadBytes) + " bytes, " +
                          std::to_string(limits.MaxHeadLines) + " lines or " +
                          std::to_string(limits.MaxFieldLineBytes) + " bytes in a field line";
            return check;
        case ConnectionStream::HeadRead::Complete:
            break;
    }
    check = CheckRequestHead(stream.Head());
    // No route here reads a body: refused before it is read, the connection closed after, so
    // the body is never taken for a request of its own.
    if (check.Accepted() && check.Head.ContentLength > 0) {
        check.Status = 413;
        check.Fault = "the site takes no request bodies";
    }
    return check;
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
        const std::optional<HeadCheck> check = RefusalOf(stream, limits_);
        if (!check) {
            break;
        }
        if (!check->Accepted()) {
            Refuse(stream, *check);
            break;
        }
        bool parsed = false;
        bool clientCloses = false;
        served = process_request(stream, count == limits_.KeepAliveRequests, clientCloses,
                                 [&parsed](httplib::Request&) { parsed = true; });
        // Only a clean exchange leaves the stream at the next request.
        if (!served || !parsed || clientCloses || stream.Broken()) {
            break;
        }
    }
    stream.DrainBeforeClose();
    ::close(sock);
    return served;
}

void GuardedHttpServer::Refuse(ConnectionStream& stream, const HeadCheck& refusal) const {
    if (onRefused_) {
        onRefused_(refusal);
    }
    // The fault may quote the client's bytes: escaped like the log, it cannot break the reply.
    const std::string body = EscapeForLog(refusal.Fault) + "\n";
    const std::string reply =
        "HTTP/1.1 " + std::to_string(refusal.Status) + " " + ReasonPhrase(refusal.Status) +
        "\r\nConnection: close\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    stream.write(reply.data(), reply.size());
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
