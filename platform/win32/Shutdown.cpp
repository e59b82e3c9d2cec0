#include "platform/win32/Shutdown.h"

#include <windows.h>

#include "platform/win32/ScopedHandle.h"

namespace platform::win32 {

bool EnableShutdownPrivilege() {
    const ScopedHandle process(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, ::GetCurrentProcessId()));
    ScopedHandle token;
    if (!::OpenProcessToken(process.Get(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                            token.Receive())) {
        return false;
    }
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!::LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        return false;
    }
    if (!::AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr)) {
        return false;
    }
    // The call succeeds even when the token lacks the privilege; only this tells.
    return ::GetLastError() == ERROR_SUCCESS;
}

bool Shutdown(unsigned int exitFlags) {
    EnableShutdownPrivilege();
    return ::ExitWindowsEx(exitFlags, 0) != FALSE;
}

}  // namespace platform::win32
