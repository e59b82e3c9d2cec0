#include "platform/win32/ShellOpen.h"

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include "platform/win32/SystemMessage.h"

namespace platform::win32 {
namespace {

// ShellExecute's results below 32 are either system error codes (2, 3, 5, 8, 11) or the
// shell's own SE_ERR_* numbers, which FormatMessage does not know: those go by the system
// error of the same meaning.
DWORD SystemErrorOf(int result) {
    switch (result) {
        case 0:
            return ERROR_OUTOFMEMORY;
        case SE_ERR_SHARE:
            return ERROR_SHARING_VIOLATION;
        case SE_ERR_ASSOCINCOMPLETE:
        case SE_ERR_NOASSOC:
            return ERROR_NO_ASSOCIATION;
        case SE_ERR_DDETIMEOUT:
        case SE_ERR_DDEFAIL:
        case SE_ERR_DDEBUSY:
            return ERROR_DDE_FAIL;
        case SE_ERR_DLLNOTFOUND:
            return ERROR_DLL_NOT_FOUND;
        default:
            return static_cast<DWORD>(result);
    }
}

}  // namespace

int ShellOpen(const std::wstring& file, const std::wstring& parameters,
              const std::wstring& directory) {
    const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", file.c_str(), parameters.c_str(),
                                             directory.c_str(), SW_SHOW);
    // Not a real handle: an integer result code in a handle's clothing.
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

std::wstring ShellOpenFailureText(int result) {
    if (result > 32) {
        return {};
    }
    return SystemMessage(SystemErrorOf(result));
}

}  // namespace platform::win32
