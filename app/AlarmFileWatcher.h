#pragma once

// Tells the main window when another process may have changed the alarm file. The folder
// is watched as well as the file: a writer that saves through a rename replaces the file,
// which ends a watch on the file alone. Bursts of changes (a save touches a temporary file,
// a lock file and the file) are reported once, shortly after they settle.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class TAlarmFileWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAlarmFileWatcher)

public:
    explicit TAlarmFileWatcher(QString fileName, QObject* parent = nullptr);

Q_SIGNALS:
    // The file or its folder changed; whether the content did is for the receiver to find.
    void Changed();

private:
    void Watch();
    void Touched();

    QString FFileName;
    QFileSystemWatcher FWatcher;
    QTimer FSettle;
};
