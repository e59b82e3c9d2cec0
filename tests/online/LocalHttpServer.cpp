/*
 * Runs an httplib server on a loopback port that is bound in the constructor, and registers the
 * routes the Serve* methods add before Start runs listen_after_bind on thread_. A pre-routing hook
 * records each request as "METHOD target" in requests_ under lock_ and notifies changed_, which
 * WaitForRequests waits on. The same lock and condition variable also carry released_ and
 * stopping_. Release wakes held routes, and the destructor sets stopping_ before stopping the
 * server, so held and trickling handlers end instead of waiting out their own limits.
 */
#include "LocalHttpServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace onlinetest {
namespace {

// Upper bound on every wait on changed_ in this file: held replies and WaitForRequests give up
// after it.
constexpr auto LongestHold = std::chrono::seconds(10);

}  // namespace

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {
    // Binding here rather than in Start makes port_ known at once, so Url works and routes can
    // embed the address before the server listens.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("cannot bind a port on 127.0.0.1");
    }
    // The hook runs for every request before any route is matched, including requests for paths
    // with no route, so every arrival is recorded.
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        {
            const std::lock_guard<std::mutex> lock(lock_);
            // Only the method and target are kept, query included, headers and body not: for
            // example "GET /ver.php?id=a".
            requests_.append(QString::fromStdString(request.method + " " + request.target));
        }
        // Notified after the guard's scope ends, so a woken waiter does not block straight away on
        // lock_.
        changed_.notify_all();
        // Unhandled lets httplib go on to match the registered routes; the hook only records.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LocalHttpServer::~LocalHttpServer() {
    {
        const std::lock_guard<std::mutex> lock(lock_);
        // Set under lock_ so a waiter cannot check its predicate, miss the change and then sleep
        // through it.
        stopping_ = true;
    }
    changed_.notify_all();
    // Handlers sleeping on changed_ were woken just before, so the stop does not sit behind their
    // 10 s or 100 ms waits.
    server_->stop();
    // Not joinable when Start was never called, so a server that never listened is destroyed
    // without a join.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LocalHttpServer::Serve(const std::string& path, std::string body, int status,
                            std::string contentType) {
    // body and contentType are captured by value because the handler runs long after this call,
    // once per matching request.
    server_->Get(path,
                 [body, status, contentType](const httplib::Request&, httplib::Response& response) {
                     response.status = status;
                     response.set_content(body, contentType);
                 });
}

void LocalHttpServer::ServeChunked(const std::string& path, size_t total) {
    server_->Get(path, [total](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
                // offset counts bytes already sent, and the stream ends once it reaches total; a
                // total of 0 sends an empty chunked body.
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                // At most 64 KiB per chunk: a total of 150000 goes out as 65536, 65536 and 18928
                // bytes.
                const std::string chunk(std::min<size_t>(64 * 1024, total - offset), 'x');
                return sink.write(chunk.data(), chunk.size());
            });
    });
}

void LocalHttpServer::ServeHeld(const std::string& path, std::string body) {
    server_->Get(path, [this, body](const httplib::Request&, httplib::Response& response) {
        // Its result is ignored: after a release, a stop or LongestHold the body is sent all the
        // same.
        WaitForRelease();
        response.set_content(body, "application/octet-stream");
    });
}

void LocalHttpServer::ServeTrickle(const std::string& path) {
    server_->Get(path, [this](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                std::unique_lock<std::mutex> lock(lock_);
                // One byte per call, so offset stops the stream at 100 bytes; before each byte the
                // call waits 100 ms for stopping_, and wait_for returns true only when stopping_
                // was set, which ends the stream early.
                if (offset >= 100 || changed_.wait_for(lock, std::chrono::milliseconds(100),
                                                       [this] { return stopping_; })) {
                    sink.done();
                    return true;
                }
                // Unlocked before writing, so a slow socket never holds lock_ against the
                // recording hook or Release.
                lock.unlock();
                return sink.write("x", 1);
            });
    });
}

void LocalHttpServer::ServeSequence(const std::string& path, std::vector<std::string> bodies) {
    // A fresh counter for each registered route, shared by every run of its handler, so the turns
    // count across requests and worker threads.
    auto served = std::make_shared<std::atomic<size_t>>(0);
    server_->Get(path, [bodies, served](const httplib::Request&, httplib::Response& response) {
        // fetch_add yields the count before this request, and min pins later requests to the last
        // body: with three bodies, requests 0, 1 and 2 get bodies 0, 1 and 2, and every later one
        // gets body 2.
        const size_t turn = std::min(served->fetch_add(1), bodies.size() - 1);
        response.set_content(bodies[turn], "text/plain");
    });
}

void LocalHttpServer::ServeCounted(const std::string& path, size_t size) {
    server_->Get(path, [this, size](const httplib::Request&, httplib::Response& response) {
        // Given a size, httplib sends a Content-Length and keeps calling the provider until that
        // many bytes have been written.
        response.set_content_provider(
            size, "application/octet-stream",
            [this](size_t, size_t length, httplib::DataSink& sink) {
                // length is what is left of the body, so each write is 64 KiB or the remainder.
                const std::string chunk(std::min<size_t>(64 * 1024, length), 'p');
                // Counted before the client can have it, so a client that has read a body
                // finds it counted; taken back when it never left.
                bytesServed_ += chunk.size();
                if (!sink.write(chunk.data(), chunk.size())) {
                    bytesServed_ -= chunk.size();
                    return false;
                }
                return true;
            });
    });
}

void LocalHttpServer::Start() {
    // listen_after_bind serves on the port bound in the constructor and blocks until stop, hence
    // the separate thread.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every 5 ms so a test can connect as soon as Start returns; after 5 s it returns
    // without an error.
    while (!server_->is_running() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void LocalHttpServer::Release() {
    {
        const std::lock_guard<std::mutex> lock(lock_);
        released_ = true;
    }
    changed_.notify_all();
}

bool LocalHttpServer::WaitForRelease() {
    std::unique_lock<std::mutex> lock(lock_);
    // False on timeout, and false as well when stopping_ rather than released_ ended the wait.
    return changed_.wait_for(lock, LongestHold, [this] { return released_ || stopping_; }) &&
           released_;
}

QString LocalHttpServer::Url(const QString& path) const {
    // port_ is fixed at construction, so the address is right even before Start.
    return QStringLiteral("http://127.0.0.1:%1/").arg(port_) + path;
}

QStringList LocalHttpServer::Requests() const {
    const std::lock_guard<std::mutex> lock(lock_);
    // Returns a copy taken under the lock, so the caller never reads the list while the hook
    // appends to it.
    return requests_;
}

bool LocalHttpServer::WaitForRequests(int count) const {
    std::unique_lock<std::mutex> lock(lock_);
    // Counts every request since construction, not just those after the call, so a count already
    // reached returns true at once.
    return changed_.wait_for(lock, LongestHold, [&] { return requests_.size() >= count; });
}

}  // namespace onlinetest
