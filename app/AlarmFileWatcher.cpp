#include "app/AlarmFileWatcher.h"

#include <QFileInfo>

namespace {

// Long enough to fold one save's notifications into one, short enough that a change shows
// well within a second.
constexpr int SettleMSecs = 100;

}  // namespace

TAlarmFileWatcher::TAlarmFileWatcher(QString fileName, QObject* parent)
    : QObject(parent), FFileName(QFileInfo(fileName).absoluteFilePath()) {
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

void TAlarmFileWatcher::Watch() {
    const QString folder = QFileInfo(FFileName).absolutePath();
    if (!FWatcher.directories().contains(folder)) {
        FWatcher.addPath(folder);
    }
    // A file replaced by a rename is a new file: the watch on the old one is gone.
    if (!FWatcher.files().contains(FFileName) && QFileInfo::exists(FFileName)) {
        FWatcher.addPath(FFileName);
    }
}

void TAlarmFileWatcher::Touched() {
    if (!FSettle.isActive()) {
        FSettle.start();
    }
}
