#pragma once

#include <QString>

namespace platform {

// Full path of the running executable, also before the application object exists.
QString ExecutableFilePath();

// Whether the folder is where installed programs live for all users (Windows' Program
// Files): a copy there keeps each user's data in the user's own profile.
bool IsSharedProgramFolder(const QString& folder);

// Whether this user can create files in the folder.
bool IsWritableFolder(const QString& folder);

}  // namespace platform
