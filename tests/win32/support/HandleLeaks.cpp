#include "support/HandleLeaks.h"

#include <windows.h>

#include <cstdint>

namespace win32test {

std::size_t OpenHandleCount() {
    // Handle values are multiples of 4; a test process stays far below this bound.
    constexpr std::uintptr_t HighestValue = 0x4000;
    std::size_t count = 0;
    for (std::uintptr_t value = 4; value <= HighestValue; value += 4) {
        DWORD flags = 0;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++count;
        }
    }
    return count;
}

}  // namespace win32test
