// Linux: there is no COM, but a library may still export the two entries; they are found and
// called the same way.

#include "platform/ComServer.h"

#include <cstdint>

#include "platform/DynamicLibrary.h"

namespace platform {

bool RegisterComServer(const QString& libraryFile, bool registerServer) {
    using ServerEntry = std::int32_t (*)();  // HRESULT (void)
    const DynamicLibrary library(libraryFile);
    const auto entry = reinterpret_cast<ServerEntry>(
        library.Entry(registerServer ? "DllRegisterServer" : "DllUnregisterServer"));
    if (entry == nullptr) {
        return false;
    }
    entry();  // its result code is not looked at
    return true;
}

}  // namespace platform
