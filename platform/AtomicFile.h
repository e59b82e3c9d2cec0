#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Writes the whole content to a temporary file beside `path`, flushes it to disk and renames
// it over `path`, so a crash or a full disk leaves either the old file or the new one, never
// a mix. The new file keeps the permissions of the one it replaces. Raises Exception naming
// the file when any step fails.
void WriteFileAtomically(const QString& path, const QByteArray& content);

// As WriteFileAtomically, but only when nothing is at `path`: a file that appeared there
// meanwhile is never replaced. Returns whether the file was created.
bool CreateFileIfMissing(const QString& path, const QByteArray& content);

struct ReplaceResult {
    // Whether `path` now holds the new content.
    bool Replaced = false;
    // Files of other writers that could not be put back in place and were kept beside
    // `path` under a name of their own instead of being deleted.
    QStringList KeptCopies;
};

// As WriteFileAtomically, but only over the content `expected`: when `path` holds anything
// else (another writer replaced it since the caller read it), nothing is written and
// Replaced is false. Where the system can swap two files in one step (Linux), what the swap
// displaced is checked too, and put back when it was not `expected`, so even a writer that
// renames in the instant between the check and the swap loses nothing. Nothing is deleted
// that is not known to hold `expected` or `content`.
ReplaceResult ReplaceFileIfUnchanged(const QString& path, const QByteArray& content,
                                     const QByteArray& expected);

// Reads the whole file; raises Exception naming the file when it cannot be read.
QByteArray ReadWholeFile(const QString& path);

// The name under which a file found in place of `path` is kept when it cannot stay there:
// beside it, not yet taken.
QString ConflictCopyPath(const QString& path);

// For tests only: the moments of ReplaceFileIfUnchanged at which another writer's rename
// can slip in, so that a test can make it happen exactly there.
enum class ReplaceStep {
    Checked,  // `path` was found to hold `expected`; the swap comes next
    Swapped,  // the new content is in place; what was displaced is examined next
};
void SetReplaceStepHook(std::function<void(ReplaceStep)> hook);

}  // namespace platform
