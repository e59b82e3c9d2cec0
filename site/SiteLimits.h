#pragma once

// How much of the site one client may hold, so that slow, idle or oversized requests cannot
// keep it from answering others. The defaults suit a small site that serves a few small files.

#include <chrono>
#include <cstddef>

namespace site {

struct SiteLimits {
    // Threads serving connections; an open connection holds one.
    size_t Workers = 32;
    // Longest silence while a request arrives, and longest stall while its reply is written.
    std::chrono::milliseconds ReadTimeout{5000};
    std::chrono::milliseconds WriteTimeout{5000};
    // From the first byte of a request to the last byte of its reply, however steadily the
    // client trickles.
    std::chrono::milliseconds RequestDeadline{10000};
    // Requests on one connection, and the wait for each one's first byte.
    size_t KeepAliveRequests = 5;
    std::chrono::milliseconds KeepAliveIdle{5000};
    // While connections wait for a worker, an idle connection gives its worker up at once, and
    // one whose request has not fully arrived this long after it was accepted (or after its
    // last reply) is dropped: a crowd of slow clients makes room for the others.
    std::chrono::milliseconds CrowdedGrace{1000};
    // The request line and headers together, and the number of lines they take (the request
    // line, the headers and the blank line). The site takes no request bodies at all.
    size_t MaxHeadBytes = 16 * 1024;
    size_t MaxHeadLines = 64;
    // One line with its CRLF: beyond it the request line gets 414, a field line 431. Never more
    // than httplib's own line limits, whatever is set here.
    size_t MaxRequestLineBytes = 8 * 1024;
    size_t MaxFieldLineBytes = 8 * 1024;
};

}  // namespace site
