#include "lum/LumLog.h"

namespace lum {

// Informational messages and above are on by default; debug messages on request.
Q_LOGGING_CATEGORY(LogOnline, "chengchuan.online", QtInfoMsg)

}  // namespace lum
