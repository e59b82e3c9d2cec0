#pragma once

#include <string>

namespace platform::win32 {

// Opens a document, program or web address through the shell: ShellExecuteW with no owner
// window, the verb "open" and SW_SHOW. Empty texts are passed as empty strings, never as
// null. Returns the shell's result code: above 32 means success.
int ShellOpen(const std::wstring& file, const std::wstring& parameters,
              const std::wstring& directory);

// The system's words for a failed ShellOpen result (32 or less): the shell's own codes
// (SE_ERR_*) are read as the system errors they stand for. Empty for a success.
std::wstring ShellOpenFailureText(int result);

}  // namespace platform::win32
