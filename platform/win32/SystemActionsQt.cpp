// Windows: ExitWindowsEx after enabling the shutdown privilege, and the shell's "open".

#include "platform/SystemActions.h"

#include "platform/win32/ShellOpen.h"
#include "platform/win32/Shutdown.h"

namespace platform {

bool RequestShutdown(unsigned int flags) {
    return win32::Shutdown(flags);
}

int OpenWithShell(const QString& file, const QString& parameters, const QString& directory) {
    return win32::ShellOpen(file.toStdWString(), parameters.toStdWString(),
                            directory.toStdWString());
}

}  // namespace platform
