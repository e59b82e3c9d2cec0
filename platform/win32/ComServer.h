#pragma once

#include <string>

namespace platform::win32 {

// Registers (DllRegisterServer) or unregisters (DllUnregisterServer) the COM server in a
// library: loads it, calls the entry with no arguments, ignoring its result code, and frees
// it again. True when the entry was found and called; false when the library can not be
// loaded or lacks the entry.
bool RegisterComServer(const std::wstring& libraryFile, bool registerServer);

}  // namespace platform::win32
