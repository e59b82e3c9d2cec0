/*
 * Supplies the file filter for the open-file dialog on Windows.
 */
#include "platform/FileChoice.h"

namespace platform {

QString OpenFileFilter() {
    // Two description-and-pattern pairs joined by bars: executables first, then all files.
    return QStringLiteral("*.exe|*.exe|*.*|*.*");
}

}  // namespace platform
