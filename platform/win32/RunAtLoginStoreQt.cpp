// Windows: the REG_SZ values under HKEY_CURRENT_USER\...\CurrentVersion\Run.

#include "platform/RunAtLoginStore.h"

#include <QDir>

#include "platform/BaseTypes.h"
#include "platform/win32/RunAtLogin.h"

namespace platform {
namespace {

// The program shows its errors as Exception; the backend's carries the same message.
template <typename Action>
auto Translated(Action action) {
    try {
        return action();
    } catch (const win32::RunAtLoginError& error) {
        throw Exception(QString::fromUtf8(error.what()));
    }
}

}  // namespace

std::optional<QString> ReadRunAtLogin(const QString& name) {
    return Translated([&]() -> std::optional<QString> {
        const std::optional<std::wstring> command = win32::ReadRunAtLogin(name.toStdWString());
        if (!command) {
            return std::nullopt;
        }
        return QString::fromStdWString(*command);
    });
}

void WriteRunAtLogin(const QString& name, const QString& command) {
    Translated([&] { win32::WriteRunAtLogin(name.toStdWString(), command.toStdWString()); });
}

void DeleteRunAtLogin(const QString& name) {
    win32::DeleteRunAtLogin(name.toStdWString());
}

QString RunAtLoginCommand(const QString& programPath, const QString& arguments) {
    // Qt names files with "/"; the store holds the path as Windows writes it.
    return QString::fromStdWString(win32::RunCommand(
        QDir::toNativeSeparators(programPath).toStdWString(), arguments.toStdWString()));
}

}  // namespace platform
