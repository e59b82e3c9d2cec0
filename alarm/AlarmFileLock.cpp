#include "alarm/AlarmFileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "platform/BaseTypes.h"

TAlarmFileLock::TAlarmFileLock(const QString& alarmFile, int timeoutMSecs)
    : FAlarmFile(alarmFile), FLock(PathFor(alarmFile)) {
    // A lock is stale only when its holder is gone (QLockFile checks the process), never by
    // its age: a writer that takes long still holds it.
    FLock.setStaleLockTime(0);
    if (!FLock.tryLock(timeoutMSecs)) {
        throw Exception(QStringLiteral("定时列表 %1 的锁文件 %2 无法取得：%3。本次更改没有保存。")
                            .arg(FAlarmFile, FLock.fileName(), Cause()));
    }
}

TAlarmFileLock::~TAlarmFileLock() = default;

QString TAlarmFileLock::PathFor(const QString& alarmFile) {
    return alarmFile + QStringLiteral(".lock");
}

QString TAlarmFileLock::Cause() const {
    if (FLock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString program;
        if (FLock.getLockInfo(&pid, &host, &program)) {
            return QStringLiteral("文件正被另一个程序修改（%1，进程 %2，主机 %3）")
                .arg(program.isEmpty() ? QStringLiteral("未知程序") : program)
                .arg(pid)
                .arg(host);
        }
        return QStringLiteral("文件正被另一个程序修改");
    }
    // QLockFile does not keep the system's reason: a file made in the same folder tells it.
    const QString folder = QFileInfo(FLock.fileName()).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        return QStringLiteral("文件夹 %1 不存在").arg(QDir::toNativeSeparators(folder));
    }
    QTemporaryFile probe(folder + QStringLiteral("/.lock-probe-XXXXXX"));
    const QString reason = probe.open() ? QString() : probe.errorString();
    if (FLock.error() == QLockFile::PermissionError) {
        return QStringLiteral("没有权限在文件夹 %1 中建立文件%2")
            .arg(QDir::toNativeSeparators(folder),
                 reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(reason));
    }
    return reason.isEmpty() ? QStringLiteral("系统没有说明原因") : reason;
}
