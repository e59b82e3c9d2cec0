#pragma once

// The user's start-at-login store: one REG_SZ value per program under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run, named by the caller,
// holding the command line Windows runs at log-on.

#include <optional>
#include <stdexcept>
#include <string>

namespace platform::win32 {

inline constexpr wchar_t RunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// A run value that can not be read or written as text. The message names the value.
class RunAtLoginError final : public std::runtime_error {
public:
    RunAtLoginError(const std::wstring& valueName, const std::string& problem);

    const std::wstring& ValueName() const noexcept { return valueName_; }

private:
    std::wstring valueName_;
};

// Every operation opens the Run key with full access and creates it when it is missing.

// The stored command; nullopt when the value is missing (a missing Run key is created,
// empty). Raises RunAtLoginError when the value is neither REG_SZ nor REG_EXPAND_SZ.
std::optional<std::wstring> ReadRunAtLogin(const std::wstring& valueName);

// Writes the command as REG_SZ, replacing earlier data. Raises RunAtLoginError when the key
// can not be opened or the value not written.
void WriteRunAtLogin(const std::wstring& valueName, const std::wstring& command);

// Removes the value; a missing value is no error.
void DeleteRunAtLogin(const std::wstring& valueName);

// The command line for a program and its arguments. A program path with a blank is put in
// double quotes: unquoted, Windows would run "C:\Program" with "Files\..." as arguments.
std::wstring RunCommand(const std::wstring& programPath, const std::wstring& arguments);

}  // namespace platform::win32
