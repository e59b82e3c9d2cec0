// Windows: Qt sets a high-resolution job up at the printer driver's own resolution (the
// device context's LOGPIXELSX), so there is nothing to add here.

#include "platform/PrinterResolution.h"

namespace platform {

std::optional<int> PrinterDefaultResolution(const QString& /*printerName*/) {
    return std::nullopt;
}

}  // namespace platform
