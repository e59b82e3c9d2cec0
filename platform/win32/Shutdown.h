#pragma once

#include "platform/PowerAction.h"
#include "platform/win32/SystemMessage.h"

namespace platform::win32 {

// The ExitWindowsEx flag word for an action: EWX_POWEROFF, EWX_REBOOT or EWX_LOGOFF, with
// EWX_FORCE added when forced.
unsigned int ExitFlags(PowerAction action, bool force);

// Enables SeShutdownPrivilege in the access token of this process, the one privilege that
// power-off and restart require. True when the token now holds it enabled.
bool EnableShutdownPrivilege();

// Ends the session, restarts or powers off: enables the shutdown privilege, then calls
// ExitWindowsEx with the flags exactly as given and reason 0. The privilege step's outcome
// is not checked here: log-off needs no privilege, and Windows itself refuses the rest.
// When Windows refuses, the reason is its message for the error.
Outcome Shutdown(unsigned int exitFlags);

}  // namespace platform::win32
