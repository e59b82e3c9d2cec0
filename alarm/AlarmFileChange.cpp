#include "alarm/AlarmFileChange.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "alarm/AlarmFileLock.h"
#include "platform/AtomicFile.h"

namespace {

// How often the step is tried when other tools keep replacing the file under it.
constexpr int MaxAttempts = 20;
// More links than this in a row are a loop.
constexpr int MaxLinkHops = 40;

std::vector<TAlarmData> Snapshot(const lum::TItems<TAlarmData>& items) {
    std::vector<TAlarmData> alarms;
    alarms.reserve(size_t(items.GetCount()));
    for (int i = 0; i < items.GetCount(); ++i) {
        alarms.push_back(*items.GetItem(i));
    }
    return alarms;
}

// Under the lock already held: an empty list, unless a file is there by now.
void CreateIfMissing(const QString& target) {
    TAlarmDataFile empty;
    empty.FileName = target;
    empty.InitXMLDoc();
    platform::CreateFileIfMissing(target, empty.XMLDoc->SaveToBytes());
}

// The file's content; a missing file is created first, empty, under the writers' lock.
QByteArray ReadCreatingIfMissing(const QString& fileName) {
    const QString target = ResolveAlarmFilePath(fileName);
    if (!QFileInfo::exists(target)) {
        TAlarmFileLock lock(target);
        CreateIfMissing(target);
    }
    return platform::ReadWholeFile(target);
}

std::unique_ptr<TAlarmDataFile> LoadFrom(const QString& fileName, const QByteArray& content) {
    auto file = std::make_unique<TAlarmDataFile>();
    file->FileName = fileName;
    file->AutoCreate = false;
    file->LoadFromContent(content);
    return file;
}

}  // namespace

QString ResolveAlarmFilePath(const QString& fileName) {
    QFileInfo file(QDir::fromNativeSeparators(fileName));
    file.setCaching(false);
    for (int hops = 0; file.isSymLink() && hops < MaxLinkHops; ++hops) {
        file = QFileInfo(file.symLinkTarget());  // absolute, even for a relative link
    }
    // The folder exists (or nothing can be saved anyway); the file may not, yet.
    const QString folder = QDir(file.absolutePath()).canonicalPath();
    return (folder.isEmpty() ? file.absolutePath() : folder) + u'/' + file.fileName();
}

QString AlarmFileLockPath(const QString& fileName) {
    return TAlarmFileLock::PathFor(ResolveAlarmFilePath(fileName));
}

std::unique_ptr<TAlarmDataFile> ReadAlarmFile(const QString& fileName) {
    return LoadFrom(fileName, ReadCreatingIfMissing(fileName));
}

std::unique_ptr<TAlarmDataFile> ReadAlarmFileIfChanged(const QString& fileName,
                                                       size_t loadedHash) {
    const QByteArray content = ReadCreatingIfMissing(fileName);
    return qHash(content) == loadedHash ? nullptr : LoadFrom(fileName, content);
}

TChangedAlarmFile ChangeAlarmFile(
    const QString& fileName, const std::function<void(lum::TItems<TAlarmData>& items)>& change) {
    const QString target = ResolveAlarmFilePath(fileName);
    TAlarmFileLock lock(target);
    TChangedAlarmFile result;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        CreateIfMissing(target);
        const QByteArray content = platform::ReadWholeFile(target);
        result.File = LoadFrom(target, content);
        const std::vector<TAlarmData> before = Snapshot(*result.File->Items);
        change(*result.File->Items);
        if (Snapshot(*result.File->Items) == before) {
            return result;
        }
        platform::ReplaceResult replaced = result.File->SaveReplacing(content);
        result.KeptCopies << replaced.KeptCopies;
        if (replaced.Replaced) {
            return result;
        }
    }
    throw Exception(QStringLiteral("定时列表 %1 一直在被其他程序改写，本次更改没有保存。%2")
                        .arg(fileName, ConflictNotice(fileName, result.KeptCopies)));
}

QString ConflictNotice(const QString& fileName, const QStringList& keptCopies) {
    if (keptCopies.isEmpty()) {
        return {};
    }
    QStringList names;
    for (const QString& copy : keptCopies) {
        names << QDir::toNativeSeparators(copy);
    }
    return QStringLiteral("保存定时列表 %1 时，另一个程序同时写入了它；那个程序写入的内容"
                          "无法放回原处，已另存为：\n%2\n请查看并把需要的定时重新添加。")
        .arg(QDir::toNativeSeparators(fileName), names.join(u'\n'));
}
