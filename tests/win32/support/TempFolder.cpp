/*
 * Makes a uniquely named folder under the user's temporary folder, writes and reads test files
 * inside it, and deletes the whole tree when the object is destroyed. path_ keeps a trailing
 * backslash so operator/ can append a name directly. The destructor strips that backslash before
 * removing the tree.
 */
#include "support/TempFolder.h"

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/win32/ScopedHandle.h"

namespace win32test {
namespace {

using platform::win32::ScopedHandle;

// Closes a find-first/find-next search.
struct SearchCloser final {
    void operator()(HANDLE search) const { ::FindClose(search); }
};
using ScopedSearch = std::unique_ptr<void, SearchCloser>;

// Removes depth first: each file is deleted, each subfolder is emptied by recursion, then the
// folder itself is removed. Failures are ignored.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    HANDLE first = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (first != INVALID_HANDLE_VALUE) {
        const ScopedSearch search(first);
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring path = folder + L"\\" + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(search.get(), &entry));
    }
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    // Shared by every TempFolder in the process, so two folders in one test get different names.
    // The process id keeps separate processes apart, e.g. process 1200 yields "...-1200-1", then
    // "...-1200-2".
    static unsigned int counter = 0;
    for (;;) {
        const std::wstring candidate = std::wstring(temp) + L"chengchuan-test-" +
                                       std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(++counter);
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate + L"\\";
            return;
        }
        // A name left over from an earlier run is skipped by trying the next counter. Any other
        // failure throws.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::runtime_error("can not create a temporary folder");
        }
    }
}

TempFolder::~TempFolder() {
    // Drops the trailing backslash, so "...-1200-1\" becomes "...-1200-1".
    RemoveTree(path_.substr(0, path_.size() - 1));
}

std::wstring TempFolder::WriteFile(std::wstring_view name, std::string_view bytes) const {
    const std::wstring path = *this / name;
    const ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A short write counts as a failure, just like a failed open.
    if (!file ||
        !::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) ||
        written != bytes.size()) {
        throw std::runtime_error("can not write a test file");
    }
    return path;
}

std::wstring TempFolder::MakeFolder(std::wstring_view name) const {
    const std::wstring path = *this / name;
    if (!::CreateDirectoryW(path.c_str(), nullptr)) {
        throw std::runtime_error("can not create a test folder");
    }
    return path;
}

std::string ReadFileBytes(const std::wstring& path) {
    const ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    // A file that cannot be opened returns the same empty result as an empty file.
    if (!file) {
        return bytes;
    }
    char chunk[4096];
    DWORD read = 0;
    // Stops at end of file, where read is 0, or on a read error, keeping the bytes already read.
    while (::ReadFile(file.Get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) {
        bytes.append(chunk, read);
    }
    return bytes;
}

}  // namespace win32test
