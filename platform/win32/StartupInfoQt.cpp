// Windows: the process's own command line and the show command it was started with.

#include "platform/StartupInfo.h"

#include "platform/win32/StartupInfo.h"

namespace platform {

StartupInfo CurrentStartupInfo() {
    StartupInfo info;
    info.ArgumentText = QString::fromStdWString(win32::CurrentArgumentText());
    info.ShowCommand = win32::StartupShowCommand();
    return info;
}

}  // namespace platform
