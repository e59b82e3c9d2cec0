#pragma once

#include <string>

namespace platform::win32 {

// Opens a document, program or web address through the shell: ShellExecuteW with no owner
// window, the verb "open" and SW_SHOW. Empty texts are passed as empty strings, never as
// null. Returns the shell's result code: above 32 means success.
int ShellOpen(const std::wstring& file, const std::wstring& parameters,
              const std::wstring& directory);

}  // namespace platform::win32
