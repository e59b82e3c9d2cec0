#pragma once

// Kept free of Qt so that the plain Win32 backend can translate it too.

namespace platform {

enum class PowerAction { PowerOff, Restart, LogOff };

}  // namespace platform
