// Windows: ExitWindowsEx after enabling the shutdown privilege, and the shell's "open".

#include "platform/SystemActions.h"

#include "platform/win32/ShellOpen.h"
#include "platform/win32/Shutdown.h"

namespace platform {

// ExitFlags turns the action and force flag into Shutdown's flags, and the outcome's success and
// reason text are passed on as a SystemResult.
SystemResult RequestPower(PowerAction action, bool force) {
    const win32::Outcome outcome = win32::Shutdown(win32::ExitFlags(action, force));
    return {outcome.Succeeded, QString::fromStdWString(outcome.Reason)};
}

SystemResult OpenTarget(const QString& file, const QString& parameters, const QString& directory) {
    const int result =
        win32::ShellOpen(file.toStdWString(), parameters.toStdWString(), directory.toStdWString());
    // Only results above 32 count as success; any other value is taken as an error code and turned
    // into text below.
    if (result > 32) {
        return {true, QString()};
    }
    return {false, QStringLiteral("无法打开“%1”：%2")
                       .arg(file, QString::fromStdWString(win32::ShellOpenFailureText(result)))};
}

}  // namespace platform
