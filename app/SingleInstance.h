#pragma once

// One running program per user: two would fire every alarm twice. The first start listens
// on a local socket; a later start finds it there, asks it to show its window (unless it was
// itself started hidden) and ends.

#include <QLocalServer>
#include <QObject>
#include <QString>

class TSingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSingleInstance)

public:
    explicit TSingleInstance(QString serverName, QObject* parent = nullptr);

    // The per-user name of the program's socket.
    static QString UserServerName();

    // Becomes the running instance and returns true, unless another one answers on the
    // socket: that one is then asked to bring its window forward when showWindow is set.
    // A socket left behind by a program that died is taken over.
    bool Claim(bool showWindow);

Q_SIGNALS:
    // Another start asked this instance to bring its window forward.
    void ShowRequested();

private:
    bool ContactRunningInstance(bool showWindow) const;
    void ReadRequest();

    QString FServerName;
    QLocalServer FServer;
};
