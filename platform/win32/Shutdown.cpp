#include "platform/win32/Shutdown.h"

#include <windows.h>

#include "platform/win32/ScopedHandle.h"

namespace platform::win32 {

unsigned int ExitFlags(PowerAction action, bool force) {
    unsigned int flags = EWX_LOGOFF;
    switch (action) {
        case PowerAction::PowerOff:
            flags = EWX_POWEROFF;
            break;
        case PowerAction::Restart:
            flags = EWX_REBOOT;
            break;
        case PowerAction::LogOff:
            break;
    }
    return force ? flags | EWX_FORCE : flags;
}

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

Outcome Shutdown(unsigned int exitFlags) {
    EnableShutdownPrivilege();
    if (::ExitWindowsEx(exitFlags, 0)) {
        return {true, {}};
    }
    return {false, SystemMessage(::GetLastError())};
}

}  // namespace platform::win32
