#pragma once

// One running program per alarm file: two would fire every alarm twice. The first start
// takes a lock file named after the alarm file's absolute path; the lock decides alone who
// runs, so two starts at the same moment cannot both win. The winner then listens on a local
// socket of the same name, only so that a later start can ask it to bring its window forward.
// Its lock and socket go as soon as its event loop ends.

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class TSingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSingleInstance)

public:
    // Guards alarmFilePath, with the lock and the socket in lockFolder.
    explicit TSingleInstance(const QString& alarmFilePath, QString lockFolder = UserLockFolder(),
                             QObject* parent = nullptr);
    ~TSingleInstance() override;

    // The user's runtime folder, or the temporary folder on a system without one.
    static QString UserLockFolder();

    // Becomes the running instance and returns true, unless another live program holds the
    // lock and answers: that one is then asked to bring its window forward when showWindow
    // is set, and false is returned. A holder that does not answer (its event loop has
    // ended) is waited for until it gives up the lock. A lock left by a program that died is taken over, and so is one
    // that its owner gives up while this start waits for it to answer. A lock that cannot
    // be made at all is reported in the error box and counts as lost, since running
    // unguarded could fire alarms twice.
    bool Claim(bool showWindow);

    QString LockFilePath() const { return FLock.fileName(); }
    QString ServerName() const { return FServerName; }

Q_SIGNALS:
    // Another start asked this instance to bring its window forward.
    void ShowRequested();

private:
    void Listen();
    // Whether the running program answered the request.
    bool ContactRunningInstance(bool showWindow, const QDeadlineTimer& deadline) const;
    // Stops listening and gives up the lock.
    void Release();
    void ReadRequest();

    QString FAlarmFilePath;
    QString FServerName;
    QLockFile FLock;
    QLocalServer FServer;
};
