#pragma once

#include <QString>

namespace platform {

// Registers (DllRegisterServer) or unregisters (DllUnregisterServer) the COM server in a
// library: loads it, calls the entry with no arguments, ignoring its result code, and frees
// it. True when the entry was found and called; false when the library cannot be loaded or
// lacks the entry. One implementation per operating system.
bool RegisterComServer(const QString& libraryFile, bool registerServer);

}  // namespace platform
