#pragma once

// An HTTP server inside the test process, on 127.0.0.1 and a free port, that records every
// request line ("GET /path?query") in the order the requests arrived. Routes are added before
// Start; a route may hold its reply back until the test releases it.

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
class Response;
}  // namespace httplib

namespace onlinetest {

class LocalHttpServer final {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // A fixed reply for GET `path` (no query in it: the query is ignored when matching).
    void Serve(const std::string& path, std::string body, int status = 200,
               std::string contentType = "application/octet-stream");
    // A reply sent without a length, in chunks, `total` bytes in all.
    void ServeChunked(const std::string& path, size_t total);
    // Replies only once Release() is called (or after 10 s), like a server that hangs.
    void ServeHeld(const std::string& path, std::string body);
    // Sends the reply head at once, then one byte every 100 ms for up to 10 s.
    void ServeTrickle(const std::string& path);
    // The same route answers with the bodies in turn, the last one for good.
    void ServeSequence(const std::string& path, std::vector<std::string> bodies);
    // A body of `size` bytes with its length, counted in BytesServed as it is written.
    void ServeCounted(const std::string& path, size_t size);

    void Start();
    void Release();

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT/" followed by the path.
    QString Url(const QString& path = QString()) const;
    QStringList Requests() const;
    // What the ServeCounted routes have written to their connections.
    size_t BytesServed() const { return bytesServed_; }
    // Waits (without an event loop) until `count` requests have arrived; false after 10 s.
    bool WaitForRequests(int count) const;

    httplib::Server& Routes() { return *server_; }

private:
    // Waits until released or stopped; true when released.
    bool WaitForRelease();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    QStringList requests_;
    std::atomic<size_t> bytesServed_{0};
    bool released_ = false;
    bool stopping_ = false;
};

}  // namespace onlinetest
