#include "alarm/AlarmFileChange.h"

#include <QFileInfo>
#include <QLockFile>
#include <vector>

#include "platform/AtomicFile.h"

namespace {

// How long a writer waits for another one to finish its read, change and write.
constexpr int LockTimeoutMSecs = 10000;
// How often the step is tried when other tools keep replacing the file under it.
constexpr int MaxAttempts = 20;

std::vector<TAlarmData> Snapshot(const lum::TItems<TAlarmData>& items) {
    std::vector<TAlarmData> alarms;
    alarms.reserve(size_t(items.GetCount()));
    for (int i = 0; i < items.GetCount(); ++i) {
        alarms.push_back(*items.GetItem(i));
    }
    return alarms;
}

}  // namespace

std::unique_ptr<TAlarmDataFile> ReadAlarmFile(const QString& fileName) {
    auto file = std::make_unique<TAlarmDataFile>();
    file->FileName = fileName;
    file->Load();
    return file;
}

QString AlarmFileLockPath(const QString& fileName) {
    return QFileInfo(fileName).absoluteFilePath() + QStringLiteral(".lock");
}

std::unique_ptr<TAlarmDataFile> ChangeAlarmFile(
    const QString& fileName, const std::function<void(lum::TItems<TAlarmData>& items)>& change) {
    QLockFile lock(AlarmFileLockPath(fileName));
    // A lock is stale only when its holder is gone (QLockFile checks the process), never by
    // its age: a writer that takes long still holds it.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(LockTimeoutMSecs)) {
        throw Exception(
            QStringLiteral("定时列表 %1 正被另一个程序修改（锁文件 %2），本次更改没有保存。")
                .arg(fileName, AlarmFileLockPath(fileName)));
    }
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        if (!QFileInfo::exists(fileName)) {
            ReadAlarmFile(fileName);  // creates the empty list
        }
        const QByteArray content = platform::ReadWholeFile(fileName);
        auto file = std::make_unique<TAlarmDataFile>();
        file->FileName = fileName;
        file->LoadFromContent(content);
        const std::vector<TAlarmData> before = Snapshot(*file->Items);
        change(*file->Items);
        if (Snapshot(*file->Items) == before || file->SaveReplacing(content)) {
            return file;
        }
    }
    throw Exception(QStringLiteral("定时列表 %1 一直在被其他程序改写，本次更改没有保存。")
                        .arg(fileName));
}
