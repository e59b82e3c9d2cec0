#include "platform/win32/FileQueries.h"

#include <windows.h>

#include "platform/win32/AppPath.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/ScopedHandle.h"

namespace platform::win32 {
namespace {

// Attribute bits that keep an entry out of a search unless the mask asks for them.
// 0x8 is the volume-label bit of the old file attribute set.
constexpr DWORD SpecialAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | 0x8 | FILE_ATTRIBUTE_DIRECTORY;

// One find-first/find-next walk, closed with FindClose on every path.
class FileSearch final {
public:
    explicit FileSearch(const std::wstring& mask)
        : handle_(::FindFirstFileW(mask.c_str(), &data_)) {}
    ~FileSearch() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::FindClose(handle_);
        }
    }
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    bool HasEntry() const noexcept { return handle_ != INVALID_HANDLE_VALUE && hasEntry_; }
    const WIN32_FIND_DATAW& Entry() const noexcept { return data_; }
    void Next() { hasEntry_ = ::FindNextFileW(handle_, &data_) != FALSE; }

private:
    WIN32_FIND_DATAW data_{};
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool hasEntry_ = true;
};

bool Matches(const WIN32_FIND_DATAW& entry, unsigned int attributes) {
    const DWORD excluded = ~static_cast<DWORD>(attributes) & SpecialAttributes;
    return (entry.dwFileAttributes & excluded) == 0;
}

bool FileExists(const std::wstring& fileName) {
    const DWORD attributes = ::GetFileAttributesW(fileName.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Fills the array from the file; -1 when the system reports a read error.
int ReadUpTo(HANDLE file, char* target, int size) {
    int total = 0;
    while (total < size) {
        DWORD read = 0;
        if (!::ReadFile(file, target + total, static_cast<DWORD>(size - total), &read, nullptr)) {
            return -1;
        }
        if (read == 0) {
            break;  // end of file
        }
        total += static_cast<int>(read);
    }
    return total;
}

}  // namespace

NotADiskFileError::NotADiskFileError(const std::wstring& fileName)
    : std::runtime_error("\"" + ToCodePage(fileName, CP_UTF8) +
                         "\" is not a file on disk (a pipe, console or device): not read"),
      fileName_(fileName) {}

long long FileSize(const std::wstring& path) {
    const FileSearch search(path);
    if (!search.HasEntry()) {
        return -1;
    }
    const WIN32_FIND_DATAW& entry = search.Entry();
    return static_cast<long long>((static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) |
                                  entry.nFileSizeLow);
}

int LoadFileToBuffer(const std::wstring& fileName, std::unique_ptr<char[]>& buffer, int size) {
    // Opened before anything else is asked of the name: the attribute query of a pipe's name
    // would take one of its instances. A pipe or the console opens at once, but a read waits
    // for a writer or a key.
    const ScopedHandle file(::CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file && ::GetFileType(file.Get()) != FILE_TYPE_DISK) {
        throw NotADiskFileError(fileName);
    }
    if (!file && !FileExists(fileName)) {
        return 0;
    }
    if (size < 0) {
        size = static_cast<int>(static_cast<unsigned long long>(FileSize(fileName)) & 0xFFFFFFFFu);
    }
    buffer = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    if (!file) {
        return -1;
    }
    return ReadUpTo(file.Get(), buffer.get(), size);
}

void AppendFileList(std::vector<std::wstring>& list, const std::wstring& mask,
                    unsigned int attributes) {
    const std::wstring folder = FolderOf(mask);
    for (FileSearch search(mask); search.HasEntry(); search.Next()) {
        if (Matches(search.Entry(), attributes)) {
            list.push_back(folder + search.Entry().cFileName);
        }
    }
}

}  // namespace platform::win32
