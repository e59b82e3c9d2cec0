#pragma once

#include <string>

namespace platform::win32 {

// The id of the first running process whose executable file name (name and extension, no
// folder) equals the given one exactly, letter case included; 0 when none does.
unsigned long ProcessIdByExeName(const std::wstring& exeName);

}  // namespace platform::win32
