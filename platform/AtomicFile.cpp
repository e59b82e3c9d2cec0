#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/BaseTypes.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const QString& what, const QString& path, const QString& reason) {
    throw Exception(QStringLiteral("%1 %2：%3").arg(what, path, reason));
}

bool SyncToDisk(int handle) {
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

// The file's own mode bits. Qt's "user" flags say what the running user may do (root may
// write anything) and would become owner bits if copied, making a read-only file writable.
QFileDevice::Permissions ModeOf(const QFileInfo& file) {
    return file.permissions() &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

bool Holds(const QString& path, const QByteArray& expected) {
    QFile current(path);
    return current.open(QIODevice::ReadOnly) && current.readAll() == expected;
}

// The content, complete and on disk, in a new file beside `path` with its permissions.
QString WriteBeside(const QString& path, const QByteArray& content) {
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        Fail(QStringLiteral("无法写入文件"), path, file.errorString());
    }
    bool written = file.write(content) == content.size() && file.flush() &&
                   SyncToDisk(file.handle());
    const QString reason = file.errorString();
    file.close();
    // Set by name once the file has one: a temporary file may be nameless until closed.
    const QFileInfo existing(path);
    written = written && (!existing.exists() ||
                          QFile::setPermissions(file.fileName(), ModeOf(existing)));
    if (!written) {
        QFile::remove(file.fileName());
        Fail(QStringLiteral("无法写入文件"), path, reason);
    }
    return file.fileName();
}

void RenameOver(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(from.toStdWString(), to.toStdWString(), error);
    if (error) {
        QFile::remove(from);
        Fail(QStringLiteral("无法保存文件"), to, QString::fromLocal8Bit(error.message()));
    }
}

#ifdef Q_OS_LINUX
// Swaps the two names in one step; false when the file system cannot.
bool Exchange(const QString& a, const QString& b) {
    const QByteArray first = QFile::encodeName(a);
    const QByteArray second = QFile::encodeName(b);
    if (::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(),
                    RENAME_EXCHANGE) == 0) {
        return true;
    }
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        return false;
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(a);
    Fail(QStringLiteral("无法保存文件"), b, reason);
}
#endif

}  // namespace

void WriteFileAtomically(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(QStringLiteral("无法写入文件"), path, file.errorString());
    }
    // A save never loosens (or tightens) what the user set on the file, even when run as
    // another user such as root.
    const QFileInfo existing(path);
    if (file.write(content) != content.size() ||
        (existing.exists() && !file.setPermissions(ModeOf(existing)))) {
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(QStringLiteral("无法写入文件"), path, reason);
    }
    if (!file.commit()) {
        Fail(QStringLiteral("无法保存文件"), path, file.errorString());
    }
}

bool ReplaceFileIfUnchanged(const QString& path, const QByteArray& content,
                            const QByteArray& expected) {
    const QString written = WriteBeside(path, content);
    if (!Holds(path, expected)) {
        QFile::remove(written);
        return false;
    }
#ifdef Q_OS_LINUX
    if (Exchange(written, path)) {
        // `written` now names what was displaced: another writer's file if it renamed after
        // the check. Then its file goes back and the caller starts again from it.
        const bool displacedExpected = Holds(written, expected);
        if (!displacedExpected) {
            Exchange(written, path);
        }
        QFile::remove(written);
        return displacedExpected;
    }
#endif
    RenameOver(written, path);
    return true;
}

QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("无法读取文件"), path, file.errorString());
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Fail(QStringLiteral("无法读取文件"), path, file.errorString());
    }
    return content;
}

}  // namespace platform
