#pragma once

#include <cstddef>

namespace win32test {

// How many kernel handles this process holds open, found by asking each possible handle
// value in turn (Wine's GetProcessHandleCount always answers 0). Compare two counts around
// the code under test to find handles it left open.
std::size_t OpenHandleCount();

}  // namespace win32test
