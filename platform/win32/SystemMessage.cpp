/*
 * Turns a Windows error code into the system's message text, with FormatMessageW allocating the
 * buffer that is then freed.
 */
#include "platform/win32/SystemMessage.h"

#include <windows.h>

namespace platform::win32 {

std::wstring SystemMessage(unsigned long errorCode) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // If FormatMessageW fails, the buffer stays null and the length is 0, so the text is empty and
    // falls back to "error N".
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return text.empty() ? L"error " + std::to_wstring(errorCode) : text;
}

}  // namespace platform::win32
