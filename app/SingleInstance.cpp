#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include "alarm/AlarmFileChange.h"
#include "app/ErrorDisplay.h"

namespace {

// How long a second start keeps trying to reach the program that holds the lock.
constexpr int ContactTimeoutMSecs = 5000;
constexpr int ContactRetryMSecs = 50;
const QByteArray ShowRequest = QByteArrayLiteral("show\n");

// Lock and socket share one name per alarm file; a hash keeps it short and free of the
// path's separators.
QString BaseName(const QString& alarmFilePath) {
    // The file that saves change, as the writers' lock is keyed: a link and its target are
    // one alarm file.
    const QByteArray key = ResolveAlarmFilePath(alarmFilePath).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("chengchuan-timer-") + QString::fromLatin1(digest.left(16));
}

QString LockErrorText(QLockFile::LockError error) {
    return error == QLockFile::PermissionError ? QStringLiteral("没有权限")
                                               : QStringLiteral("未知错误");
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& alarmFilePath, QString lockFolder, QObject* parent)
    : QObject(parent),
      FAlarmFilePath(alarmFilePath),
      // A full path: on Unix the socket then lies in the user's own folder, where nobody
      // else can take its name; on Windows it names a pipe of this user's.
      FServerName(lockFolder + u'/' + BaseName(alarmFilePath) + QStringLiteral(".socket")),
      FLock(lockFolder + u'/' + BaseName(alarmFilePath) + QStringLiteral(".lock")) {
    // A running program holds its lock for as long as it runs: only a dead owner's lock may
    // be taken over, which QLockFile tells by the process id written in it, never by age.
    FLock.setStaleLockTime(0);
    FServer.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&FServer, &QLocalServer::newConnection, this, &TSingleInstance::ReadRequest);
}

TSingleInstance::~TSingleInstance() {
    // Closing removes the socket by its name, so it must happen while the lock still keeps
    // the next winner from making a socket of that name.
    FServer.close();
    FLock.unlock();
}

QString TSingleInstance::UserLockFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

bool TSingleInstance::Claim(bool showWindow) {
    QDir().mkpath(QFileInfo(FLock.fileName()).absolutePath());
    const QDeadlineTimer deadline(ContactTimeoutMSecs);
    for (;;) {
        if (FLock.tryLock(0)) {
            Listen();
            return true;
        }
        if (FLock.error() != QLockFile::LockFailedError) {
            ShowError(QStringLiteral("无法建立锁文件 %1（%2），程序没有启动：定时列表 %3 "
                                     "只能由一个程序检查，否则每个定时会执行两次。")
                          .arg(QDir::toNativeSeparators(FLock.fileName()),
                               LockErrorText(FLock.error()),
                               QDir::toNativeSeparators(FAlarmFilePath)));
            return false;
        }
        // A live program holds the lock. It may not listen yet, having just won, or no
        // longer, while it ends; in the second case the lock comes free on the next turn.
        if (ContactRunningInstance(showWindow)) {
            return false;
        }
        if (deadline.hasExpired()) {
            qWarning("The running program does not answer on %s", qPrintable(FServerName));
            return false;
        }
        QThread::msleep(ContactRetryMSecs);
    }
}

void TSingleInstance::Listen() {
    // Holding the lock proves that any socket of this name was left by a program that died.
    QLocalServer::removeServer(FServerName);
    if (!FServer.listen(FServerName)) {
        // The alarms are safe without the socket; only a later start cannot raise the window.
        qWarning("Cannot listen on %s: %s", qPrintable(FServerName),
                 qPrintable(FServer.errorString()));
    }
}

bool TSingleInstance::ContactRunningInstance(bool showWindow) const {
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(ContactRetryMSecs)) {
        return false;
    }
    if (showWindow) {
        socket.write(ShowRequest);
        socket.waitForBytesWritten(ContactTimeoutMSecs);
    }
    socket.disconnectFromServer();
    return true;
}

void TSingleInstance::ReadRequest() {
    while (QLocalSocket* socket = FServer.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readLine = [this, socket] {
            if (socket->canReadLine() && socket->readLine() == ShowRequest) {
                Q_EMIT ShowRequested();
            }
        };
        // The connection ends with the socket, so the socket is alive whenever this runs.
        connect(socket, &QLocalSocket::readyRead, this, readLine);
        readLine();  // the request may have come in with the connection
    }
}
