#include "platform/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

#include "platform/BaseTypes.h"

namespace platform {

void WriteFileAtomically(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Exception(QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
    }
    if (file.write(content) != content.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Exception(QStringLiteral("无法写入文件 %1：%2").arg(path, reason));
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
