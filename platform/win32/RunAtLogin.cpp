#include "platform/win32/RunAtLogin.h"

#include <windows.h>

#include <utility>

#include "platform/win32/CodePage.h"

namespace platform::win32 {
namespace {

// The Run key of the current user, opened for this one operation.
class RunKey final {
public:
    // Opens the key with full access, creating it when missing; empty on failure.
    static RunKey OpenOrCreate() {
        HKEY key = nullptr;
        const LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, RunKeyPath, 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr);
        return RunKey(status == ERROR_SUCCESS ? key : nullptr);
    }

    ~RunKey() {
        if (key_ != nullptr) {
            ::RegCloseKey(key_);
        }
    }
    RunKey(const RunKey&) = delete;
    RunKey& operator=(const RunKey&) = delete;
    RunKey(RunKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
    RunKey& operator=(RunKey&&) = delete;

    bool IsOpen() const noexcept { return key_ != nullptr; }
    HKEY Get() const noexcept { return key_; }

private:
    explicit RunKey(HKEY key) noexcept : key_(key) {}

    HKEY key_ = nullptr;
};

std::string ErrorText(LSTATUS status) {
    return "system error " + std::to_string(status);
}

std::optional<std::wstring> ReadValue(const RunKey& key, const std::wstring& valueName) {
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status =
        ::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) {
        return std::nullopt;
    }
    if (status != ERROR_SUCCESS) {
        throw RunAtLoginError(valueName, "can not be read (" + ErrorText(status) + ")");
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        throw RunAtLoginError(valueName,
                              "is not text (registry type " + std::to_string(type) + ")");
    }
    // The value may change between the two queries: retry while it grows.
    std::wstring data;
    do {
        data.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        status = ::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type,
                                    reinterpret_cast<BYTE*>(data.data()), &size);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS) {
        throw RunAtLoginError(valueName, "can not be read (" + ErrorText(status) + ")");
    }
    // Stored data may or may not carry its terminating zero; the text ends at the first one.
    data.resize(size / sizeof(wchar_t));
    if (const std::size_t end = data.find(L'\0'); end != std::wstring::npos) {
        data.resize(end);
    }
    return data;
}

}  // namespace

RunAtLoginError::RunAtLoginError(const std::wstring& valueName, const std::string& problem)
    : std::runtime_error("start-at-login value \"" + ToCodePage(valueName, CP_UTF8) + "\" " +
                         problem),
      valueName_(valueName) {}

std::optional<std::wstring> ReadRunAtLogin(const std::wstring& valueName) {
    // Even to read, the key is created when missing: the store behaves the same whichever
    // of its operations comes first.
    const RunKey key = RunKey::OpenOrCreate();
    if (!key.IsOpen()) {
        return std::nullopt;
    }
    return ReadValue(key, valueName);
}

void WriteRunAtLogin(const std::wstring& valueName, const std::wstring& command) {
    const RunKey key = RunKey::OpenOrCreate();
    if (!key.IsOpen()) {
        throw RunAtLoginError(valueName, "can not be written: the Run key can not be opened");
    }
    const auto bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = ::RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(command.c_str()), bytes);
    if (status != ERROR_SUCCESS) {
        throw RunAtLoginError(valueName, "can not be written (" + ErrorText(status) + ")");
    }
}

void DeleteRunAtLogin(const std::wstring& valueName) {
    const RunKey key = RunKey::OpenOrCreate();
    if (key.IsOpen()) {
        ::RegDeleteValueW(key.Get(), valueName.c_str());
    }
}

std::wstring RunCommand(const std::wstring& programPath, const std::wstring& arguments) {
    const bool needsQuotes =
        programPath.find(L' ') != std::wstring::npos &&
        !(programPath.size() >= 2 && programPath.front() == L'"' && programPath.back() == L'"');
    std::wstring command = needsQuotes ? L'"' + programPath + L'"' : programPath;
    if (!arguments.empty()) {
        command += L' ';
        command += arguments;
    }
    return command;
}

}  // namespace platform::win32
