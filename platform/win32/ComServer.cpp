/*
 * Loads a library for the duration of one call and runs its self-registration or unregistration
 * entry.
 */
#include "platform/win32/ComServer.h"

#include <windows.h>

#include "platform/win32/Dll.h"

namespace platform::win32 {

bool RegisterComServer(const std::wstring& libraryFile, bool registerServer) {
    using ServerEntry = HRESULT(STDAPICALLTYPE*)();

    // The library is freed when library goes out of scope, after the entry has returned.
    const Dll library(libraryFile);
    const auto entry =
        library.Entry<ServerEntry>(registerServer ? "DllRegisterServer" : "DllUnregisterServer");
    if (entry == nullptr) {
        return false;
    }
    // The HRESULT is discarded, so true means only that the entry was found and called.
    entry();
    return true;
}

}  // namespace platform::win32
