// Windows: the program's location as the system loader reports it.

#include "platform/ProgramLocation.h"

#include "platform/win32/AppPath.h"

namespace platform {

QString ExecutableFilePath() {
    return QString::fromStdWString(win32::ExecutablePath());
}

}  // namespace platform
