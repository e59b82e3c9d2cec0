// Windows: wininet's own connection test, which makes a real connection attempt. It is
// bounded only by the system's connection time-out, not by ConnectionTestTimeoutMs.

#include "platform/Connectivity.h"

#include "platform/win32/Connectivity.h"

namespace platform {

bool CheckNetPass(const QString& address) {
    return win32::CheckNetPass(address.toStdWString());
}

bool CheckInternetConnection(const QString& address) {
    return win32::CheckInternetConnection(address.toStdWString());
}

}  // namespace platform
