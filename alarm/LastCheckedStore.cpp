/*
 * Keeps one small file per alarm file, holding the last second that was checked. The constructor
 * fixes its path from the folder and a name hashed from the resolved alarm path. Read parses the
 * first line, and Write replaces the whole file atomically.
 */
#include "alarm/LastCheckedStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "alarm/AlarmFileChange.h"
#include "platform/AtomicFile.h"
#include "platform/BaseTypes.h"

namespace {

QString StoreName(const QString& alarmFile) {
    // Resolving first lets different spellings of one file share a store.
    const QByteArray key = ResolveAlarmFilePath(alarmFile).toUtf8();
    return QStringLiteral("last-checked-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
}

}  // namespace

TLastCheckedStore::TLastCheckedStore(const QString& alarmFile, const QString& folder)
    : FFilePath((folder.isEmpty() ? UserStateFolder() : folder) + u'/' + StoreName(alarmFile)) {}

QString TLastCheckedStore::UserStateFolder() {
    // A non-empty XDG_STATE_HOME takes precedence over Qt's local data location.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty()) {
        return state + QStringLiteral("/chengchuan-timer");
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QDateTime TLastCheckedStore::Read() const {
    QFile file(FFilePath);
    // A missing or unreadable file gives an invalid QDateTime.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The first line: the moment in UTC; the second names the alarm file, for people.
    const QByteArray line = file.readLine(64).trimmed();
    // An unparsable line also gives an invalid QDateTime.
    return QDateTime::fromString(QString::fromLatin1(line), Qt::ISODate);
}

void TLastCheckedStore::Write(const QDateTime& second) const {
    try {
        // The folder is made on every write, since a first start may find none.
        QDir().mkpath(QFileInfo(FFilePath).absolutePath());
        platform::WriteFileAtomically(FFilePath,
                                      second.toUTC().toString(Qt::ISODate).toLatin1() + '\n');
    } catch (const Exception& error) {
        qWarning().noquote() << "Cannot store the last checked second:" << error.Message;
    }
}
