#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::win32 {

// Attribute mask that lets every entry of a search match.
inline constexpr unsigned int AnyFileAttributes = 0x1FF;

// The 64-bit size of the first entry matching the path (wildcards allowed), -1 when none
// does.
long long FileSize(const std::wstring& path);

// A name that opens something other than a file on disk: a pipe, the console, a device.
// Reading one could wait for ever. The message names it.
class NotADiskFileError final : public std::runtime_error {
public:
    explicit NotADiskFileError(const std::wstring& fileName);
    const std::wstring& FileName() const noexcept { return fileName_; }

private:
    std::wstring fileName_;
};

// Reads up to `size` bytes of the file into a new array of `size` bytes placed in
// `buffer`; a negative size reads the whole file (the low 32 bits of its size). Returns
// the number of bytes read. A missing file returns 0 and leaves `buffer` untouched; a file
// that exists but can not be opened or read still gets its array and returns -1. The
// array is not zero-terminated. While the file is open others may write it but not read it.
// Only files on disk are read: anything else raises NotADiskFileError, before anything is
// allocated.
int LoadFileToBuffer(const std::wstring& fileName, std::unique_ptr<char[]>& buffer, int size);

// Appends folder + name of every entry matching the mask (e.g. C:\data\*.txt; the folder
// is the mask up to its last backslash) in the order the file system returns them.
// Ordinary files always match; hidden, system, volume and folder entries only when their
// attribute bit is in `attributes` (so with FILE_ATTRIBUTE_DIRECTORY "." and ".." come
// too). The list is neither cleared nor sorted.
void AppendFileList(std::vector<std::wstring>& list, const std::wstring& mask,
                    unsigned int attributes);

}  // namespace platform::win32
