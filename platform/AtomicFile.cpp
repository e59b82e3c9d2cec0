#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

#include "platform/BaseTypes.h"

namespace platform {
namespace {

bool FlushToDisk(QSaveFile& file) {
    if (!file.flush()) {
        return false;
    }
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

}  // namespace

void WriteFileAtomically(const QString& path, const QByteArray& content,
                         const std::function<void()>& beforeReplace) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Exception(QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
    }
    const auto fail = [&file, &path](const QString& what) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Exception(QStringLiteral("%1 %2：%3").arg(what, path, reason));
    };
    if (file.write(content) != content.size()) {
        fail(QStringLiteral("无法写入文件"));
    }
    // A save never loosens (or tightens) what the user set on the file, even when run as
    // another user such as root.
    const QFileInfo existing(path);
    if (existing.exists() && !file.setPermissions(existing.permissions())) {
        fail(QStringLiteral("无法设置文件权限"));
    }
    if (beforeReplace) {
        if (!FlushToDisk(file)) {
            fail(QStringLiteral("无法写入文件"));
        }
        try {
            beforeReplace();
        } catch (...) {
            file.cancelWriting();
            throw;
        }
    }
    if (!file.commit()) {
        throw Exception(QStringLiteral("无法保存文件 %1：%2").arg(path, file.errorString()));
    }
}

QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Exception(QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString()));
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw Exception(QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString()));
    }
    return content;
}

}  // namespace platform
