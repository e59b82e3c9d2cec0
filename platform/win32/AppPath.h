#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// Full file name of the running executable (GetModuleFileNameW), any length.
std::wstring ExecutablePath();

// The folder of the running executable, ending with a backslash, so that a file name can
// be appended directly. Computed afresh on every call.
std::wstring AppFolder();

// The folder part of a path up to and including its last backslash; empty without one.
std::wstring FolderOf(std::wstring_view path);

}  // namespace platform::win32
