#include "platform/Console.h"

namespace platform {

// Terminals take the bytes as they come: there is no console code page to set.
Utf8ConsoleOutput::Utf8ConsoleOutput() = default;
Utf8ConsoleOutput::~Utf8ConsoleOutput() = default;

}  // namespace platform
