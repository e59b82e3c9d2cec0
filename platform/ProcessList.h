#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// The id of the first running process, in the system's order, whose executable file name
// (name and extension, no folder) equals the given one exactly, letter case included; 0 when
// none does.
std::uint32_t ProcessIdByExeName(const QString& exeName);

}  // namespace platform
