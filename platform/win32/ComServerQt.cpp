// Windows: the backend's registration, the one tests/win32 runs under Wine.

#include "platform/ComServer.h"

#include "platform/win32/ComServer.h"

namespace platform {

bool RegisterComServer(const QString& libraryFile, bool registerServer) {
    return win32::RegisterComServer(libraryFile.toStdWString(), registerServer);
}

}  // namespace platform
