#pragma once

namespace platform::win32 {

// Enables SeShutdownPrivilege in the access token of this process, the one privilege that
// power-off and restart require. True when the token now holds it enabled.
bool EnableShutdownPrivilege();

// Ends the session, restarts or powers off: enables the shutdown privilege, then calls
// ExitWindowsEx with the flags exactly as given and reason 0. The privilege step's outcome
// is not checked here: log-off needs no privilege, and Windows itself refuses the rest.
// True when Windows accepted the request.
bool Shutdown(unsigned int exitFlags);

}  // namespace platform::win32
