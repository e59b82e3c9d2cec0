#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Writes the whole content to a temporary file beside `path`, flushes it to disk and renames
// it over `path`, so a crash or a full disk leaves either the old file or the new one, never
// a mix. The new file keeps the permissions of the one it replaces. `beforeReplace`, when
// given, runs once the new content is on disk, just before the rename: an exception from it
// leaves `path` as it was (it is how a writer checks that nobody changed the file meanwhile).
// Raises Exception naming the file when any step fails.
void WriteFileAtomically(const QString& path, const QByteArray& content,
                         const std::function<void()>& beforeReplace = {});

// Reads the whole file; raises Exception naming the file when it cannot be read.
QByteArray ReadWholeFile(const QString& path);

}  // namespace platform
