/*
 * Checks a sound file before a player hands it to the system. A missing file, something that is
 * not a readable regular file, or a system with no sound output is reported through OnFailed and
 * yields an empty path; otherwise the absolute path is returned.
 */
#include "platform/SoundPlayer.h"

#include <QFileInfo>

namespace platform {
namespace {

// Why `file` cannot be played; empty when it may be.
QString PlayProblem(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists()) {
        return QStringLiteral("文件不存在");
    }
    // Checked after existence, so a missing file gets its own reason rather than the unreadable
    // one.
    if (!info.isFile() || !info.isReadable()) {
        return QStringLiteral("文件无法读取");
    }
    if (!HasSoundOutput()) {
        return QStringLiteral("没有可用的声音输出设备");
    }
    return {};
}

}  // namespace

void SoundPlayer::TellFailed(const QString& reason) const {
    if (OnFailed) {
        OnFailed(reason);
    }
}

QString SoundPlayer::PlayablePath(const QString& file) const {
    if (const QString problem = PlayProblem(file); !problem.isEmpty()) {
        TellFailed(problem);
        return {};
    }
    return QFileInfo(file).absoluteFilePath();
}

}  // namespace platform
