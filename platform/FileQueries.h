#pragma once

// Directory searches with the attribute rule of the Windows find-first search, and reading a
// file into a new array. One implementation per operating system.

#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// Attribute bits of a directory entry, in the Windows numbering that callers' masks use.
inline constexpr unsigned int FileAttributeReadOnly = 0x01;
inline constexpr unsigned int FileAttributeHidden = 0x02;
inline constexpr unsigned int FileAttributeSystem = 0x04;
inline constexpr unsigned int FileAttributeVolumeId = 0x08;
inline constexpr unsigned int FileAttributeDirectory = 0x10;
inline constexpr unsigned int FileAttributeArchive = 0x20;
// Lets every entry of a search match.
inline constexpr unsigned int AnyFileAttributes = 0x1FF;

// Appends folder + name of every entry matching the mask (a folder, then a name in which '*'
// and '?' are wildcards; the folder is the mask up to its last separator, and a mask without
// one searches the current folder and adds bare names), in the order the file system returns
// them. Ordinary files always match; hidden, system and folder entries only when their bit
// is in `attributes` (with the folder bit, "." and ".." come too when the name matches them).
// On Linux a hidden entry is one whose name starts with a dot, and a system entry is a
// device, socket, pipe or broken link. The list is neither cleared nor sorted.
void AppendFileList(QStringList& list, const QString& mask, unsigned int attributes);

// The size in bytes of the first entry matching the path (wildcards allowed, every kind of
// entry matches; a folder counts 0), -1 when none does. Only the directory is read: the
// entry is never opened, so a pipe or a device answers at once.
long long FileSize(const QString& path);

// Reads up to `size` bytes of the file into a new array of `size` bytes placed in `buffer`; a
// negative size reads the whole file (the low 32 bits of its size). Returns the number of
// bytes read. A missing file (or a folder) returns 0 and leaves `buffer` untouched; a file
// that exists but cannot be opened or read still gets its array and returns -1. The array is
// not terminated. Only regular files are read: for a pipe, device or socket, whose open or
// read could wait for ever, it raises Exception naming the file and allocates nothing.
int LoadFileToBuffer(const QString& fileName, std::unique_ptr<char[]>& buffer, int size);

}  // namespace platform
