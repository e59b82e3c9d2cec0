#pragma once

// Tells the main window when another process may have changed the alarm file. The folder
// is watched as well as the file: a writer that saves through a rename replaces the file,
// which ends a watch on the file alone. Bursts of changes (a save touches a temporary file,
// a lock file and the file) are reported once, shortly after they settle. A symbolic link is
// followed: what is watched is the file that saves change.
//
// The system may refuse a watch (inotify's limits, a file system without notifications);
// then Watching() is false and the owner compares the file's content on its own wakes.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>

class TAlarmFileWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAlarmFileWatcher)

public:
    // Asks the system to watch a path; the default is QFileSystemWatcher::addPath. Tests
    // pass one that refuses.
    using WatchRequest = std::function<bool(QFileSystemWatcher& watcher, const QString& path)>;

    explicit TAlarmFileWatcher(QString fileName, QObject* parent = nullptr,
                               WatchRequest request = {});

    // Whether the system watches both the folder and the file (as far as it exists). Asks
    // again for what it refused before.
    bool Watching();

Q_SIGNALS:
    // The file or its folder changed; whether the content did is for the receiver to find.
    void Changed();

private:
    bool Watch();
    bool Add(const QString& path);
    void Touched();

    QString FFileName;
    WatchRequest FRequest;
    QFileSystemWatcher FWatcher;
    QTimer FSettle;
    // Set until a watch is first refused, so that the refusal is logged once.
    bool FWatching = true;
};
