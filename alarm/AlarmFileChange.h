#pragma once

// The one way every writer changes the alarm file (the checker, the main window's commands,
// the command line): under the writers' lock file beside it, the file is read afresh, one
// change is applied to what was read, and the result is renamed into place. When the file
// changed between that read and the rename (another tool wrote it meanwhile) the whole step
// is done again, so no writer's change is lost.

#include <QStringList>
#include <functional>
#include <memory>

#include "alarm/AlarmDataFile.h"

struct TChangedAlarmFile {
    // The list as written, so the caller can show or keep what is now on disk.
    std::unique_ptr<TAlarmDataFile> File;
    // Files of other writers found in the way of the save and kept beside the alarm file
    // (see platform::ReplaceFileIfUnchanged); the caller tells the user (ConflictNotice).
    QStringList KeptCopies;
};

// Applies `change` to the alarm list read from `fileName` and saves it as described above.
// `change` may run more than once and must depend only on the list it is given; a change
// that leaves the list as it was writes nothing. An exception from `change` ends the step
// with nothing written; a file that does not read, a lock that cannot be had or a failed
// write raises Exception naming the file.
TChangedAlarmFile ChangeAlarmFile(
    const QString& fileName, const std::function<void(lum::TItems<TAlarmData>& items)>& change);

// What the user is told about kept copies; empty when there are none.
QString ConflictNotice(const QString& fileName, const QStringList& keptCopies);

// The file that reading and saving `fileName` reach: symbolic links followed to their end
// (a save changes the link's target and the link stays), the folder made canonical. Every
// lock on the alarm file is keyed on this path, so all spellings of it share one lock.
QString ResolveAlarmFilePath(const QString& fileName);

// The writers' lock file beside the alarm file.
QString AlarmFileLockPath(const QString& fileName);

// Reads the alarm file without changing it. A missing file is created, empty, under the
// writers' lock, and never over a file that appears meanwhile.
std::unique_ptr<TAlarmDataFile> ReadAlarmFile(const QString& fileName);
// The same, but null when the file still holds what was loaded with `loadedHash`
// (TLumXmlFile::LoadedContentHash): the file is read once either way.
std::unique_ptr<TAlarmDataFile> ReadAlarmFileIfChanged(const QString& fileName,
                                                       size_t loadedHash);
