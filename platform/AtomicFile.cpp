#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <filesystem>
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

// The content, complete and on disk, in a new file beside `path` that has the permissions of
// `path` when it exists (else the usual ones of a new file: the umask applies).
QString WriteBeside(const QString& path, const QByteArray& content) {
    QFile file;
    for (int attempt = 0; !file.isOpen(); ++attempt) {
        file.setFileName(QStringLiteral("%1.%2").arg(
            path, QString::number(QRandomGenerator::global()->generate64(), 36)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && attempt == 10) {
            Fail(QStringLiteral("无法写入文件"), path, file.errorString());
        }
    }
    const QFileInfo existing(path);
    const bool written = file.write(content) == content.size() && file.flush() &&
                         SyncToDisk(file.handle()) &&
                         (!existing.exists() || file.setPermissions(ModeOf(existing)));
    const QString reason = file.errorString();
    file.close();
    if (!written) {
        file.remove();
        Fail(QStringLiteral("无法写入文件"), path, reason);
    }
    return file.fileName();
}

void RenameOver(const QString& from, const QString& to) {
    // Names in the system's own form: wide on Windows, bytes elsewhere (a conversion through
    // the C locale would refuse Chinese names).
#ifdef Q_OS_WIN
    std::error_code error;
    std::filesystem::rename(from.toStdWString(), to.toStdWString(), error);
    const QString reason = error ? QString::fromLocal8Bit(error.message()) : QString();
#else
    const bool failed =
        ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0;
    const QString reason = failed ? QString::fromLocal8Bit(std::strerror(errno)) : QString();
#endif
    if (!reason.isEmpty()) {
        QFile::remove(from);
        Fail(QStringLiteral("无法保存文件"), to, reason);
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
    RenameOver(WriteBeside(path, content), path);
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
