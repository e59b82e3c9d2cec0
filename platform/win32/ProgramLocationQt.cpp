// Windows: the program's location as the system loader reports it.

#include "platform/ProgramLocation.h"

#include <QDir>

#include "platform/win32/AppPath.h"

namespace platform {

QString ExecutableFilePath() {
    return QString::fromStdWString(win32::ExecutablePath());
}

bool IsSharedProgramFolder(const QString& folder) {
    return win32::IsInsideProgramFiles(QDir::toNativeSeparators(folder).toStdWString());
}

bool IsWritableFolder(const QString& folder) {
    return win32::FolderAcceptsNewFiles(QDir::toNativeSeparators(folder).toStdWString());
}

}  // namespace platform
