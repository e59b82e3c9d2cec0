#pragma once

// The writers' lock of one alarm file: a lock file beside it that every writer holds while
// it reads, changes and replaces the file. A lock whose holder died is taken over; one that
// cannot be had raises an error that says why (held by which program, or the folder's own
// reason such as no permission or a read-only disk).

#include <QLockFile>
#include <QString>

class TAlarmFileLock final {
public:
    // How long a writer waits for another one to finish its read, change and write.
    static constexpr int DefaultTimeoutMSecs = 10000;

    // Takes the lock of `alarmFile` (already resolved to the file a save changes), waiting up
    // to `timeoutMSecs`; raises Exception naming both files and the cause when it cannot.
    explicit TAlarmFileLock(const QString& alarmFile, int timeoutMSecs = DefaultTimeoutMSecs);
    ~TAlarmFileLock();
    TAlarmFileLock(const TAlarmFileLock&) = delete;
    TAlarmFileLock& operator=(const TAlarmFileLock&) = delete;

    static QString PathFor(const QString& alarmFile);

private:
    QString Cause() const;

    QString FAlarmFile;
    QLockFile FLock;
};
