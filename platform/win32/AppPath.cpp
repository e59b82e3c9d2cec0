/*
 * Finds the running executable and its folder, and answers two questions about a folder: whether
 * it lies under Program Files and whether this user can create files in it. Paths are wide strings
 * with backslash separators. FolderOf and WithBackslash keep a trailing separator, so that file
 * names can be appended directly and prefixes are compared on whole folder names.
 */
#include "platform/win32/AppPath.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace platform::win32 {

std::wstring ExecutablePath() {
    // The call truncates silently when the buffer is short: grow until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A length of 0 means the call failed; the caller gets an empty path.
        if (length == 0) {
            return {};
        }
        // A result equal to the buffer size means the name was truncated. For example, a
        // 300-character path in a 260-character buffer returns 260, the buffer grows to 520, and
        // the second call returns 300, to which the buffer is then cut.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring AppFolder() {
    return FolderOf(ExecutablePath());
}

std::wstring FolderOf(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring_view::npos) {
        return {};
    }
    // slash + 1 keeps the backslash: "C:\App\x.exe" gives "C:\App\".
    return std::wstring(path.substr(0, slash + 1));
}

namespace {

std::wstring KnownFolder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) {
        folder = path;
    }
    ::CoTaskMemFree(path);
    return folder;
}

std::wstring WithBackslash(std::wstring_view folder) {
    std::wstring result(folder);
    if (!result.empty() && result.back() != L'\\' && result.back() != L'/') {
        result += L'\\';
    }
    return result;
}

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() &&
           ::CompareStringOrdinal(text.data(), static_cast<int>(prefix.size()), prefix.data(),
                                  static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool IsInsideProgramFiles(std::wstring_view folder) {
    const std::wstring candidate = WithBackslash(folder);
    for (const KNOWNFOLDERID* id : {&FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86}) {
        const std::wstring programFiles = KnownFolder(*id);
        // Both sides end in a backslash, so "C:\Program Files Extra\" does not count as inside
        // "C:\Program Files\". An empty result is skipped, because an empty prefix would match
        // every folder.
        if (!programFiles.empty() && StartsWithIgnoringCase(candidate, WithBackslash(programFiles))) {
            return true;
        }
    }
    return false;
}

bool FolderAcceptsNewFiles(std::wstring_view folder) {
    std::wstring probe = WithBackslash(folder);
    // The process id in the name keeps two running instances from probing with the same file;
    // CREATE_NEW fails if the name already exists.
    probe.append(L".chengchuan-write-test-").append(std::to_wstring(::GetCurrentProcessId()));
    // FILE_FLAG_DELETE_ON_CLOSE removes the probe at CloseHandle, so a successful test leaves
    // nothing behind.
    const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                      nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

}  // namespace platform::win32
