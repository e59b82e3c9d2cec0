#pragma once

// The one way every writer changes the alarm file (the checker, the main window's commands,
// the command line): under the writers' lock file beside it, the file is read afresh, one
// change is applied to what was read, and the result is renamed into place. When the file
// changed between that read and the rename (another tool wrote it meanwhile) the whole step
// is done again, so no writer's change is lost.

#include <functional>
#include <memory>

#include "alarm/AlarmDataFile.h"

// Applies `change` to the alarm list read from `fileName` and saves it as described above.
// `change` may run more than once and must depend only on the list it is given; a change
// that leaves the list as it was writes nothing. An exception
// from `change` ends the step with nothing written; a file that does not read, a lock that
// cannot be had or a failed write raises Exception naming the file. Returns the file as
// written, so the caller can show or keep what is now on disk.
std::unique_ptr<TAlarmDataFile> ChangeAlarmFile(
    const QString& fileName, const std::function<void(lum::TItems<TAlarmData>& items)>& change);

// The writers' lock file beside the alarm file.
QString AlarmFileLockPath(const QString& fileName);

// Reads the alarm file without changing it (creating it, empty, when it is missing).
std::unique_ptr<TAlarmDataFile> ReadAlarmFile(const QString& fileName);
