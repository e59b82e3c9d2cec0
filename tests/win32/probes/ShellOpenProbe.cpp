// Started through the shell by the tests: writes the argument text of its command line,
// as UTF-8, to "shell-open-probe.txt" in its working folder. Proves in one file that the
// program, the parameters and the working folder all arrived.

#include <windows.h>

#include <string>

#include "platform/win32/CodePage.h"
#include "platform/win32/ScopedHandle.h"
#include "platform/win32/StartupInfo.h"

using platform::win32::ScopedHandle;

int main() {
    const std::string text =
        platform::win32::ToCodePage(platform::win32::ArgumentText(::GetCommandLineW()), CP_UTF8);
    // Written under another name first, so the test never reads a half-written file.
    {
        const ScopedHandle file(::CreateFileW(L"shell-open-probe.tmp", GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            return 1;
        }
        DWORD written = 0;
        ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    return ::MoveFileExW(L"shell-open-probe.tmp", L"shell-open-probe.txt",
                         MOVEFILE_REPLACE_EXISTING)
               ? 0
               : 1;
}
