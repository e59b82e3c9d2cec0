#pragma once

// One accepted connection, held to the figures of SiteLimits: a request's head has a size, a
// line count, a time-out between bytes and a deadline, and every wait gives up when the server
// stops or needs the worker for someone else. The server reads each head with ReadHead and
// checks it before httplib reads it again from here; httplib never reads past a checked head.

#include <httplib.h>

#include <array>
#include <chrono>
#include <string>

#include "site/SiteLimits.h"

namespace site {

// What a connection asks of its server while it waits on its client.
class ConnectionHost {
public:
    virtual ~ConnectionHost() = default;
    // The server is stopping: every wait ends at once.
    virtual bool Stopping() const = 0;
    // Every worker is busy: an idle or slow client should give its worker up.
    virtual bool Crowded() const = 0;
};

class ConnectionStream final : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    // `accepted`: when the server accepted the socket, which may have waited for a worker
    // since. Neither closes the socket nor outlives `limits` and `host`.
    ConnectionStream(socket_t socket, Clock::time_point accepted, const SiteLimits& limits,
                     const ConnectionHost& host);

    // Waits up to KeepAliveIdle for the first byte of the next request; false when none came
    // or the connection should make room (an idle connection after its first request makes
    // room at once, a new one within CrowdedGrace of being accepted).
    bool WaitForRequest();
    // Starts the deadline of the next request.
    void BeginRequest();

    enum class HeadRead {
        Complete,            // Head() holds it, up to and including its empty line
        RequestLineTooLong,  // the request line broke MaxRequestLineBytes
        HeadTooLarge,        // a field line, the byte or the line budget was broken
        Gone,                // the client left, was too slow, or the worker had to make room
    };
    // Reads the next request's head within the limits; on Complete, httplib's reads then take
    // that head and nothing after it.
    HeadRead ReadHead();
    const std::string& Head() const { return head_; }
    // A limit was hit, the client left or the socket failed: the connection is done.
    bool Broken() const { return readBroken_ || writeBroken_; }
    // Ends the sending side and reads away, within a short bound, what the client still has in
    // flight: closing on unread input would reset the connection and could take the last reply
    // from the client before it reads it.
    void DrainBeforeClose();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

private:
    enum class Wait { Ready, TimedOut, GiveUp };

    // Polls for `events` until `until`, in short steps so that a stop or a crowd is noticed;
    // gives up when the server is crowded and `yieldFrom` has passed.
    Wait WaitFor(short events, Clock::time_point until, Clock::time_point yieldFrom) const;
    Clock::time_point ReadUntil() const;
    // Refills the empty buffer from the socket; false at the client's end or on failure.
    bool Fill();

    socket_t socket_;
    const SiteLimits& limits_;
    const ConnectionHost& host_;
    std::array<char, 4096> buffer_{};
    size_t begin_ = 0;
    size_t end_ = 0;
    size_t requests_ = 0;
    // From then on a crowd ends the wait for the rest of the current request's head.
    Clock::time_point yieldFrom_;
    Clock::time_point deadline_;
    // The head last read, and how much of it httplib has read back.
    std::string head_;
    size_t headServed_ = 0;
    bool readBroken_ = false;
    bool writeBroken_ = false;
};

}  // namespace site
