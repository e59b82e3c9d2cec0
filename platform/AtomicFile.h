#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes the whole content to a temporary file beside `path`, flushes it to disk and renames
// it over `path`, so a crash or a full disk leaves either the old file or the new one, never
// a mix. The new file keeps the permissions of the one it replaces. Raises Exception naming
// the file when any step fails.
void WriteFileAtomically(const QString& path, const QByteArray& content);

// As WriteFileAtomically, but only over the content `expected`: when `path` holds anything
// else (another writer replaced it since the caller read it), nothing is written and false is
// returned. Where the system can swap two files in one step (Linux), what the swap displaced
// is checked too, and put back when it was not `expected`, so even a writer that renames in
// the instant between the check and the swap loses nothing.
bool ReplaceFileIfUnchanged(const QString& path, const QByteArray& content,
                            const QByteArray& expected);

// Reads the whole file; raises Exception naming the file when it cannot be read.
QByteArray ReadWholeFile(const QString& path);

}  // namespace platform
