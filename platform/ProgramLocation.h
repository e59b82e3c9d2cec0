#pragma once

#include <QString>

namespace platform {

// Full path of the running executable, also before the application object exists.
QString ExecutableFilePath();

}  // namespace platform
