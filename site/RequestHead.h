#pragma once

// The site's one reading of a request head. Only plainly valid HTTP/1.1 (or 1.0) passes: two
// readers of the same bytes, such as a proxy in front and this site, must never disagree on
// where a request ends, so anything a lenient reader might take one way and another reader
// another way is refused rather than guessed at.
//
// Refused with 400:
// - a line not ended by CRLF (a bare CR or LF anywhere in the head);
// - a request line other than `method SP target SP version`: the method a token, the target
//   visible ASCII, the version "HTTP/1.1" or "HTTP/1.0" (another HTTP/d.d gets 505);
// - a field line that starts with a blank (obsolete line folding), has no colon, or whose name
//   is not a token (a blank or control character before the colon);
// - a field value holding a control character other than the tab;
// - any Transfer-Encoding;
// - more than one Content-Length or more than one Host;
// - a Content-Length that is not plain decimal: digits only, no sign or blank inside, no
//   leading zero unless the value is "0" itself, at most 18 digits.

#include <cstdint>
#include <string>
#include <string_view>

namespace site {

// What the site acts on in an accepted head.
struct RequestHead {
    std::string Method;
    std::string Target;
    std::string Version;
    // The declared body length; 0 when no Content-Length was sent.
    std::uint64_t ContentLength = 0;
};

// The outcome of reading a head: accepted, or the status that refuses it and what is at fault.
struct HeadCheck {
    int Status = 0;     // 0 when accepted
    std::string Fault;  // names the line or field at fault; may hold the client's bytes
    RequestHead Head;   // filled when accepted

    bool Accepted() const { return Status == 0; }
};

// Reads a complete head: the request line, the field lines and the empty line, each ended by
// CRLF (everything up to and including the first "\r\n\r\n").
HeadCheck CheckRequestHead(std::string_view head);

}  // namespace site
