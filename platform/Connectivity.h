#pragma once

// Whether a web address's server can be reached: a real connection attempt, not the system's
// idea of its own connection state. One implementation per operating system.

#include <QString>

namespace platform {

// The probe's bound on Linux: name look-up and connection together.
constexpr int ConnectionTestTimeoutMs = 5000;

// True when a connection to the address's server could be made. Blocks the calling thread
// until it is made or has failed; on Linux at most ConnectionTestTimeoutMs.
bool CheckNetPass(const QString& address);
// The same test as the system's wide-character call makes it (on Linux: CheckNetPass).
bool CheckInternetConnection(const QString& address);

}  // namespace platform
