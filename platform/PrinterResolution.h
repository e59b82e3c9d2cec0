#pragma once

// A printer's own resolution: what its driver sets a job up with unless told otherwise. One
// implementation per operating system.

#include <QString>
#include <optional>

namespace platform {

// Horizontal dots per inch of the named printer by default; nullopt when the system does not
// say (no such printer, or a driver that names no resolution).
std::optional<int> PrinterDefaultResolution(const QString& printerName);

}  // namespace platform
