#include "platform/win32/AppPath.h"

#include <windows.h>

namespace platform::win32 {

std::wstring ExecutablePath() {
    // The call truncates silently when the buffer is short: grow until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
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
    return std::wstring(path.substr(0, slash + 1));
}

}  // namespace platform::win32
