#pragma once

#include <string>

namespace platform::win32 {

// What became of a request to the system, in plain values: whether it went through and,
// when not, the system's own words for why.
struct Outcome {
    bool Succeeded = false;
    std::wstring Reason;
};

// The system's text for an error code (FormatMessageW, the user's language), without the
// trailing line break; "error N" when the system has no text for it.
std::wstring SystemMessage(unsigned long errorCode);

}  // namespace platform::win32
