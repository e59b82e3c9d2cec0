#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

#include "alarm/AlarmFileChange.h"
#include "app/ErrorDisplay.h"

namespace {

// How long a second start keeps trying to reach the program that holds the lock.
constexpr int ContactTimeoutMSecs = 5000;
constexpr int ContactRetryMSecs = 50;
// How long one contact waits for the running program's answer before looking at the lock
// again.
constexpr qint64 AnswerWaitMSecs = 500;
// A start asks with one line and counts as handed over only once the answer comes back: a
// program whose event loop has ended may still hold the socket but answers nothing.
const QByteArray ShowRequest = QByteArrayLiteral("show\n");
const QByteArray HiddenRequest = QByteArrayLiteral("hidden\n");
const QByteArray Answer = QByteArrayLiteral("ok\n");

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
    // Once the event loop has ended nothing here answers a start any more: the next start
    // may run at once rather than wait for this program's last clean-up.
    if (QCoreApplication::instance() != nullptr) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &TSingleInstance::Release);
    }
}

TSingleInstance::~TSingleInstance() {
    Release();
}

void TSingleInstance::Release() {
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
        // A live program holds the lock. It may not listen or answer yet, having just won,
        // or no longer, while it ends; in the second case the lock comes free soon.
        if (ContactRunningInstance(showWindow, deadline)) {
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

bool TSingleInstance::ContactRunningInstance(bool showWindow,
                                             const QDeadlineTimer& deadline) const {
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(ContactRetryMSecs)) {
        return false;
    }
    socket.write(showWindow ? ShowRequest : HiddenRequest);
    // Short waits, so that a lock given up meanwhile is seen soon.
    const QDeadlineTimer answerBy(std::min<qint64>(deadline.remainingTime(), AnswerWaitMSecs));
    while (!socket.canReadLine() && !answerBy.hasExpired() &&
           socket.state() == QLocalSocket::ConnectedState) {
        socket.waitForReadyRead(int(std::max<qint64>(answerBy.remainingTime(), 1)));
    }
    const bool answered = socket.canReadLine() && socket.readLine() == Answer;
    socket.abort();
    return answered;
}

void TSingleInstance::ReadRequest() {
    while (QLocalSocket* socket = FServer.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readLine = [this, socket] {
            if (!socket->canReadLine()) {
                return;
            }
            const QByteArray request = socket->readLine();
            socket->write(Answer);
            socket->flush();
            if (request == ShowRequest) {
                Q_EMIT ShowRequested();
            }
        };
        // The connection ends with the socket, so the socket is alive whenever this runs.
        connect(socket, &QLocalSocket::readyRead, this, readLine);
        readLine();  // the request may have come in with the connection
    }
}
