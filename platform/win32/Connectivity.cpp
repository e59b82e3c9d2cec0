/*
 * Tests whether a server can be reached through WinINet, either with the ANSI entry looked up at
 * run time in a named library or with the wide entry linked directly.
 */
#include "platform/win32/Connectivity.h"

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <wininet.h>

#include "platform/win32/CodePage.h"
#include "platform/win32/Dll.h"

namespace platform::win32 {

bool CheckNetPass(const std::wstring& address) {
    return CheckNetPassThrough(L"wininet.dll", address);
}

bool CheckNetPassThrough(const std::wstring& libraryFile, const std::wstring& address) {
    using CheckConnectionA = BOOL(WINAPI*)(LPCSTR url, DWORD flags, DWORD reserved);

    // Converted before the library is loaded; characters outside the ANSI code page become the
    // substitute character.
    const std::string ansiAddress = ToAnsi(address);
    const Dll wininet(libraryFile);
    // A library that failed to load returns a null entry here, so both failures give false.
    const auto check = wininet.Entry<CheckConnectionA>("InternetCheckConnectionA");
    if (check == nullptr) {
        return false;
    }
    // FLAG_ICC_FORCE_CONNECTION makes the call attempt a real connection, so it blocks until that
    // attempt ends.
    return check(ansiAddress.c_str(), FLAG_ICC_FORCE_CONNECTION, 0) != FALSE;
}

bool CheckInternetConnection(const std::wstring& address) {
    return ::InternetCheckConnectionW(address.c_str(), FLAG_ICC_FORCE_CONNECTION, 0) != FALSE;
}

}  // namespace platform::win32
