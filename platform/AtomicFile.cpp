#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <filesystem>
#include <io.h>
#else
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

// The system's reason for the last failed call, in the user's language where it has one.
QString LastSystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Renames `from` to `to`; with `replace` unset, fails when `to` exists. Returns the system's
// reason on failure, an empty text on success.
QString Rename(const QString& from, const QString& to, bool replace) {
    // Names in the system's own form: wide on Windows, bytes elsewhere (a conversion through
    // the C locale would refuse Chinese names).
#ifdef Q_OS_WIN
    if (!replace) {
        // The C library's rename never replaces an existing file on Windows.
        return ::_wrename(from.toStdWString().c_str(), to.toStdWString().c_str()) == 0
                   ? QString()
                   : LastSystemError();
    }
    std::error_code error;
    std::filesystem::rename(from.toStdWString(), to.toStdWString(), error);
    return error ? QString::fromLocal8Bit(error.message()) : QString();
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (replace) {
        return ::rename(source.constData(), target.constData()) == 0 ? QString()
                                                                       : LastSystemError();
    }
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                    RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return LastSystemError();
    }
#endif
    // A hard link is never made over an existing name; then the temporary name goes.
    if (::link(source.constData(), target.constData()) != 0) {
        return LastSystemError();
    }
    ::unlink(source.constData());
    return {};
#endif
}

void RenameOver(const QString& from, const QString& to) {
    const QString reason = Rename(from, to, true);
    if (!reason.isEmpty()) {
        QFile::remove(from);  // our own temporary file, never renamed into place
        Fail(QStringLiteral("无法保存文件"), to, reason);
    }
}

std::function<void(ReplaceStep)>& StepHook() {
    static std::function<void(ReplaceStep)> hook;
    return hook;
}

void ReachStep(ReplaceStep step) {
    if (StepHook()) {
        StepHook()(step);
    }
}

#ifdef Q_OS_LINUX
// Moves a file of another writer out of the way under a name of its own, next to `path`.
QString KeepAsCopy(const QString& file, const QString& path) {
    for (int attempt = 0;; ++attempt) {
        const QString copy = ConflictCopyPath(path);
        const QString reason = Rename(file, copy, false);
        if (reason.isEmpty()) {
            return copy;
        }
        if (attempt == 10) {
            // Left where it is, under the temporary name: still not deleted.
            qWarning("Cannot keep %s as %s: %s", qPrintable(file), qPrintable(copy),
                     qPrintable(reason));
            return file;
        }
    }
}

// Swaps the two names in one step; on failure `reason` gets the system's reason. Deletes
// nothing: which of the two files is ours depends on the caller.
enum class SwapOutcome { Swapped, Unsupported, Failed };
SwapOutcome Exchange(const QString& a, const QString& b, QString& reason) {
    const QByteArray first = QFile::encodeName(a);
    const QByteArray second = QFile::encodeName(b);
    if (::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(),
                    RENAME_EXCHANGE) == 0) {
        return SwapOutcome::Swapped;
    }
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        return SwapOutcome::Unsupported;
    }
    reason = LastSystemError();
    return SwapOutcome::Failed;
}

// After `written` and `path` were swapped: `written` names what was displaced. When that was
// not `expected` another writer renamed its file in after our check; it goes back in place.
ReplaceResult SettleSwap(const QString& written, const QString& path, const QByteArray& content,
                         const QByteArray& expected) {
    ReplaceResult result;
    if (Holds(written, expected)) {
        QFile::remove(written);  // the content the caller read, now replaced by its change
        result.Replaced = true;
        return result;
    }
    QString reason;
    if (Exchange(written, path, reason) != SwapOutcome::Swapped) {
        // Ours stays in place; the other writer's file is kept beside it.
        qWarning("Cannot put back %s: %s", qPrintable(path), qPrintable(reason));
        result.Replaced = true;
        result.KeptCopies << KeepAsCopy(written, path);
        return result;
    }
    // `written` is ours again, unless a third writer renamed over `path` meanwhile: then it
    // holds that writer's file, which is kept.
    if (Holds(written, content)) {
        QFile::remove(written);
    } else {
        result.KeptCopies << KeepAsCopy(written, path);
    }
    return result;
}
#endif

}  // namespace

void WriteFileAtomically(const QString& path, const QByteArray& content) {
    RenameOver(WriteBeside(path, content), path);
}

bool CreateFileIfMissing(const QString& path, const QByteArray& content) {
    if (QFileInfo::exists(path)) {
        return false;
    }
    const QString written = WriteBeside(path, content);
    const QString reason = Rename(written, path, false);
    if (reason.isEmpty()) {
        return true;
    }
    QFile::remove(written);  // our own temporary file
    if (QFileInfo::exists(path)) {
        return false;  // another writer made it first: theirs stands
    }
    Fail(QStringLiteral("无法建立文件"), path, reason);
}

ReplaceResult ReplaceFileIfUnchanged(const QString& path, const QByteArray& content,
                                     const QByteArray& expected) {
    const QString written = WriteBeside(path, content);
    if (!Holds(path, expected)) {
        QFile::remove(written);
        return {};
    }
    ReachStep(ReplaceStep::Checked);
#ifdef Q_OS_LINUX
    QString reason;
    switch (Exchange(written, path, reason)) {
        case SwapOutcome::Swapped:
            ReachStep(ReplaceStep::Swapped);
            return SettleSwap(written, path, content, expected);
        case SwapOutcome::Failed:
            QFile::remove(written);  // nothing was swapped: still our own temporary file
            Fail(QStringLiteral("无法保存文件"), path, reason);
        case SwapOutcome::Unsupported:
            break;
    }
#endif
    RenameOver(written, path);
    return {true, {}};
}

QString ConflictCopyPath(const QString& path) {
    // Sorted by time beside the file; the random part keeps two copies of one second apart.
    return QStringLiteral("%1.conflict-%2-%3")
        .arg(path, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
             QString::number(QRandomGenerator::global()->bounded(1000000), 36));
}

void SetReplaceStepHook(std::function<void(ReplaceStep)> hook) {
    StepHook() = std::move(hook);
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
