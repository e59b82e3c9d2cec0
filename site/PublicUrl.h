#pragma once

// The address the site hands out as "{{site}}": fixed by whoever runs the site, never taken
// from a request.

#include <string>
#include <string_view>

namespace site {

// An absolute http:// or https:// address with a host, ending in "/", that a path can be
// appended to: no query or fragment, no user name, no blanks, control characters or ';' (which
// would end the value in a banner configuration).
bool IsPublicUrl(std::string_view url);

// "http://HOST:PORT/" for the address the site listens on; an IPv6 host goes in brackets.
std::string ListeningUrl(const std::string& host, int port);

}  // namespace site
