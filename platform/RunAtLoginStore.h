#pragma once

#include <QString>
#include <optional>

namespace platform {

// The user's start-at-login entries: one command per name. Reading a missing entry gives
// nullopt; deleting a missing entry is no error. Failures to write raise Exception.
std::optional<QString> ReadRunAtLogin(const QString& name);
void WriteRunAtLogin(const QString& name, const QString& command);
void DeleteRunAtLogin(const QString& name);
// The command that starts `programPath` with `arguments`, as this system's start-at-login
// store expects it: a path with blanks is quoted, so that no other program can be started in
// its place.
QString RunAtLoginCommand(const QString& programPath, const QString& arguments);

}  // namespace platform
