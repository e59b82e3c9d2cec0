#include "platform/ProgramLocation.h"

#include <QFile>

namespace platform {

QString ExecutableFilePath() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

}  // namespace platform
