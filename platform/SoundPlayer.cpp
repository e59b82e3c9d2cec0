#include "platform/SoundPlayer.h"

#include <QFileInfo>

namespace platform {

QString SoundFileProblem(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists()) {
        return QStringLiteral("文件不存在");
    }
    if (!info.isFile() || !info.isReadable()) {
        return QStringLiteral("文件无法读取");
    }
    return {};
}

}  // namespace platform
