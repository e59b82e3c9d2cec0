#include "platform/ProgramLocation.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

QString ExecutableFilePath() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// Installed programs live in folders their users cannot write (/usr/bin): the write test
// alone tells an installed copy from a portable one.
bool IsSharedProgramFolder(const QString&) {
    return false;
}

bool IsWritableFolder(const QString& folder) {
    return QFileInfo(folder).isWritable();
}

}  // namespace platform
