#pragma once

#include <string>

namespace win32test {

// Full path of a probe program or library built beside the test executables.
std::wstring BesideTests(const std::wstring& fileName);

}  // namespace win32test
