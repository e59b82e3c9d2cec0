// Linux: the address's host is resolved and a TCP connection opened to its port, all within
// one time-out. The wait runs a local event loop, so the name look-up is bounded too.

#include "platform/Connectivity.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace platform {
namespace {

int DefaultPort(const QString& scheme) {
    if (scheme == u"http") {
        return 80;
    }
    if (scheme == u"https") {
        return 443;
    }
    if (scheme == u"ftp") {
        return 21;
    }
    return -1;
}

bool ConnectsWithin(const QString& address, int timeoutMs) {
    const QUrl url(address);
    const int port = url.port(DefaultPort(url.scheme().toLower()));
    if (!url.isValid() || url.host().isEmpty() || port <= 0) {
        return false;
    }
    QTcpSocket socket;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    socket.connectToHost(url.host(), static_cast<quint16>(port));
    if (socket.state() != QAbstractSocket::ConnectedState &&
        socket.state() != QAbstractSocket::UnconnectedState) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    return connected;
}

}  // namespace

bool CheckNetPass(const QString& address) {
    return ConnectsWithin(address, ConnectionTestTimeoutMs);
}

bool CheckInternetConnection(const QString& address) {
    return CheckNetPass(address);
}

}  // namespace platform
