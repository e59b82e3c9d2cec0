#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace {

constexpr int ConnectTimeoutMSecs = 1000;
const QByteArray ShowRequest = QByteArrayLiteral("show\n");

}  // namespace

TSingleInstance::TSingleInstance(QString serverName, QObject* parent)
    : QObject(parent), FServerName(std::move(serverName)) {
    FServer.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&FServer, &QLocalServer::newConnection, this, &TSingleInstance::ReadRequest);
}

QString TSingleInstance::UserServerName() {
    // The home folder tells users apart on every system, and keeps a test run under its own
    // temporary home apart from a program the user is running.
    const QByteArray home = QDir::homePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("chengchuan-timer-") + QString::fromLatin1(digest.left(16));
}

bool TSingleInstance::Claim(bool showWindow) {
    if (ContactRunningInstance(showWindow)) {
        return false;
    }
    if (FServer.listen(FServerName)) {
        return true;
    }
    // Nobody answered, so the name is held by a socket file of a program that died.
    QLocalServer::removeServer(FServerName);
    return FServer.listen(FServerName);
}

bool TSingleInstance::ContactRunningInstance(bool showWindow) const {
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(ConnectTimeoutMSecs)) {
        return false;
    }
    if (showWindow) {
        socket.write(ShowRequest);
        socket.waitForBytesWritten(ConnectTimeoutMSecs);
    }
    socket.disconnectFromServer();
    return true;
}

void TSingleInstance::ReadRequest() {
    while (QLocalSocket* socket = FServer.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The connection ends with the socket, so the socket is alive whenever this runs.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->canReadLine() && socket->readLine() == ShowRequest) {
                Q_EMIT ShowRequested();
            }
        });
    }
}
