#include "site/ConnectionStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace site {
namespace {

// How often a wait looks at the server's state.
constexpr std::chrono::milliseconds kWaitStep{100};
// What a closing connection still reads away of its client's input, at most: enough for a
// refused request line of a megabyte to be read away, so the refusal reaches its client.
constexpr size_t kDrainBytes = 4 * 1024 * 1024;
constexpr std::chrono::milliseconds kDrainTime{1000};

void NumericAddress(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port) {
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof(host),
                    service, sizeof(service), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

}  // namespace

ConnectionStream::ConnectionStream(socket_t socket, Clock::time_point accepted,
                                   const SiteLimits& limits, const ConnectionHost& host)
    : socket_(socket),
      limits_(limits),
      host_(host),
      yieldFrom_(accepted + limits.CrowdedGrace),
      deadline_(accepted + limits.RequestDeadline) {}

bool ConnectionStream::WaitForRequest() {
    if (Broken()) {
        return false;
    }
    if (begin_ < end_) {
        return true;  // the next request came with the last one
    }
    const Clock::time_point now = Clock::now();
    return WaitFor(POLLIN, now + limits_.KeepAliveIdle, requests_ == 0 ? yieldFrom_ : now) ==
           Wait::Ready;
}

void ConnectionStream::BeginRequest() {
    const Clock::time_point now = Clock::now();
    if (requests_++ > 0) {
        yieldFrom_ = now + limits_.CrowdedGrace;
    }
    deadline_ = now + limits_.RequestDeadline;
}

ConnectionStream::HeadRead ConnectionStream::ReadHead() {
    head_.clear();
    headServed_ = 0;
    // httplib refuses longer lines by itself, in its own way: ours answer first.
    const size_t maxRequestLine =
        std::min<size_t>(limits_.MaxRequestLineBytes, CPPHTTPLIB_REQUEST_URI_MAX_LENGTH);
    const size_t maxFieldLine =
        std::min<size_t>(limits_.MaxFieldLineBytes, CPPHTTPLIB_HEADER_MAX_LENGTH);
    size_t lineStart = 0;
    size_t lines = 0;
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            return HeadRead::Gone;
        }
        const char byte = buffer_[begin_++];
        head_ += byte;
        const size_t lineBytes = head_.size() - lineStart;
        if (lines == 0 && lineBytes > maxRequestLine) {
            return HeadRead::RequestLineTooLong;
        }
        if (head_.size() > limits_.MaxHeadBytes || (lines > 0 && lineBytes > maxFieldLine)) {
            return HeadRead::HeadTooLarge;
        }
        if (byte != '\n') {
            continue;
        }
        if (++lines > limits_.MaxHeadLines) {
            return HeadRead::HeadTooLarge;
        }
        // The empty line ends the head, also when a bare LF ends it: the check refuses that.
        if (lines > 1 && lineBytes <= 2 && (lineBytes == 1 || head_[lineStart] == '\r')) {
            return HeadRead::Complete;
        }
        lineStart = head_.size();
    }
}

bool ConnectionStream::is_readable() const {
    return headServed_ < head_.size();
}

bool ConnectionStream::is_writable() const {
    const Clock::time_point until = std::min(deadline_, Clock::now() + limits_.WriteTimeout);
    return WaitFor(POLLOUT, until, Clock::time_point::max()) == Wait::Ready;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    // Only the checked head: what follows is the next request's, read by ReadHead in its turn.
    const size_t count = std::min(size, head_.size() - headServed_);
    if (count == 0) {
        return -1;
    }
    std::memcpy(ptr, head_.data() + headServed_, count);
    headServed_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    size_t sent = 0;
    while (!writeBroken_ && sent < size) {
        const Clock::time_point until = std::min(deadline_, Clock::now() + limits_.WriteTimeout);
        if (WaitFor(POLLOUT, until, Clock::time_point::max()) != Wait::Ready) {
            writeBroken_ = true;
            break;
        }
        const ssize_t done = ::send(socket_, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (done > 0) {
            sent += static_cast<size_t>(done);
        } else if (done < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            writeBroken_ = true;
        }
    }
    return writeBroken_ ? -1 : static_cast<ssize_t>(size);
}

void ConnectionStream::DrainBeforeClose() {
    ::shutdown(socket_, SHUT_WR);
    pollfd pending{socket_, POLLIN, 0};
    if (::poll(&pending, 1, 0) <= 0) {
        return;  // nothing in flight: the usual case, which costs no wait
    }
    const Clock::time_point now = Clock::now();
    const Clock::time_point until = now + kDrainTime;
    for (size_t drained = 0; drained < kDrainBytes;) {
        if (WaitFor(POLLIN, until, now) != Wait::Ready) {
            return;
        }
        const ssize_t got = ::recv(socket_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return;
        }
        drained += got > 0 ? static_cast<size_t>(got) : 0;
    }
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        NumericAddress(address, length, ip, port);
    }
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        NumericAddress(address, length, ip, port);
    }
}

ConnectionStream::Wait ConnectionStream::WaitFor(short events, Clock::time_point until,
                                                 Clock::time_point yieldFrom) const {
    // The socket is looked at first, so what has already arrived is never given up.
    for (auto step = Clock::duration::zero();;) {
        pollfd watched{socket_, events, 0};
        const int ready =
            ::poll(&watched, 1,
                   static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(step).count()));
        if (ready > 0) {
            return Wait::Ready;  // an error or hang-up too: the next recv or send tells which
        }
        const Clock::time_point now = Clock::now();
        if ((ready < 0 && errno != EINTR) || host_.Stopping() ||
            (now >= yieldFrom && host_.Crowded())) {
            return Wait::GiveUp;
        }
        if (now >= until) {
            return Wait::TimedOut;
        }
        step = std::min<Clock::duration>(until - now, kWaitStep);
    }
}

ConnectionStream::Clock::time_point ConnectionStream::ReadUntil() const {
    return std::min(deadline_, Clock::now() + limits_.ReadTimeout);
}

bool ConnectionStream::Fill() {
    for (;;) {
        if (WaitFor(POLLIN, ReadUntil(), yieldFrom_) != Wait::Ready) {
            readBroken_ = true;
            return false;
        }
        const ssize_t got = ::recv(socket_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
        if (got > 0) {
            begin_ = 0;
            end_ = static_cast<size_t>(got);
            return true;
        }
        if (got == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            readBroken_ = true;  // the client has gone, or the socket failed
            return false;
        }
    }
}

}  // namespace site
