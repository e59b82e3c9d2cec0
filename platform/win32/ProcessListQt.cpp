// Windows: the Toolhelp process snapshot.

#include "platform/ProcessList.h"

#include "platform/win32/ProcessList.h"

namespace platform {

std::uint32_t ProcessIdByExeName(const QString& exeName) {
    return static_cast<std::uint32_t>(win32::ProcessIdByExeName(exeName.toStdWString()));
}

}  // namespace platform
