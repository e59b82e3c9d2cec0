#include "platform/win32/ProcessList.h"

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <tlhelp32.h>

#include "platform/win32/ScopedHandle.h"

namespace platform::win32 {

unsigned long ProcessIdByExeName(const std::wstring& exeName) {
    const ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return 0;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
         more = ::Process32NextW(snapshot.Get(), &entry)) {
        if (exeName == entry.szExeFile) {
            return entry.th32ProcessID;
        }
    }
    return 0;
}

}  // namespace platform::win32
