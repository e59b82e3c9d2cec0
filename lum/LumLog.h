#pragma once

// The logging category of the online extras. Their failures never reach the user (no network,
// a foreign reply, a picture that does not decode), but they are logged here rather than
// dropped: QT_LOGGING_RULES="chengchuan.online=false" silences them.

#include <QLoggingCategory>

namespace lum {

Q_DECLARE_LOGGING_CATEGORY(LogOnline)

}  // namespace lum
