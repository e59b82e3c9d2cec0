/*
 * Builds full paths for files lying beside the test executables.
 */
#include "support/BesideTests.h"

#include "platform/win32/AppPath.h"

namespace win32test {

std::wstring BesideTests(const std::wstring& fileName) {
    return platform::win32::AppFolder() + fileName;
}

}  // namespace win32test
