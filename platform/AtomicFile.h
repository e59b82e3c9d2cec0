#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes the whole content to a temporary file beside `path`, flushes it to disk and renames
// it over `path`, so a crash or a full disk leaves either the old file or the new one, never
// a mix. Raises Exception naming the file when any step fails.
void WriteFileAtomically(const QString& path, const QByteArray& content);

// Reads the whole file; raises Exception naming the file when it cannot be read.
QByteArray ReadWholeFile(const QString& path);

}  // namespace platform
