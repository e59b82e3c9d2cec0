#include "platform/win32/ShellOpen.h"

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

namespace platform::win32 {

int ShellOpen(const std::wstring& file, const std::wstring& parameters,
              const std::wstring& directory) {
    const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", file.c_str(), parameters.c_str(),
                                             directory.c_str(), SW_SHOW);
    // Not a real handle: an integer result code in a handle's clothing.
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace platform::win32
