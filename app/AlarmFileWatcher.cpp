#include "app/AlarmFileWatcher.h"

#include <QFileInfo>

#include "alarm/AlarmFileChange.h"

namespace {

// Long enough to fold one save's notifications into one, short enough that a change shows
// well within a second.
constexpr int SettleMSecs = 100;

}  // namespace

TAlarmFileWatcher::TAlarmFileWatcher(QString fileName, QObject* parent, WatchRequest request)
    : QObject(parent),
      FFileName(ResolveAlarmFilePath(fileName)),
      FRequest(request ? std::move(request)
                       : [](QFileSystemWatcher& watcher, const QString& path) {
                             return watcher.addPath(path);
                         }) {
    FSettle.setSingleShot(true);
    FSettle.setInterval(SettleMSecs);
    connect(&FSettle, &QTimer::timeout, this, [this] {
        Watch();
        Q_EMIT Changed();
    });
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, &TAlarmFileWatcher::Touched);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TAlarmFileWatcher::Touched);
    Watch();
}

bool TAlarmFileWatcher::Watching() {
    return FWatching || Watch();
}

bool TAlarmFileWatcher::Watch() {
    const QString folder = QFileInfo(FFileName).absolutePath();
    bool watching = FWatcher.directories().contains(folder) || Add(folder);
    // A file replaced by a rename is a new file: the watch on the old one is gone.
    if (!FWatcher.files().contains(FFileName) && QFileInfo::exists(FFileName)) {
        watching = Add(FFileName) && watching;
    }
    if (FWatching && !watching) {
        qWarning("The system does not watch %s or its folder; it is compared on every wake "
                 "instead",
                 qPrintable(FFileName));
    }
    FWatching = watching;
    return watching;
}

bool TAlarmFileWatcher::Add(const QString& path) {
    return FRequest(FWatcher, path);
}

void TAlarmFileWatcher::Touched() {
    if (!FSettle.isActive()) {
        FSettle.start();
    }
}
