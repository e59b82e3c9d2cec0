#pragma once

// How the system started this process: the argument text and the show command that decide
// the hidden start in the tray.

#include <QString>

namespace platform {

// Show commands of the Windows convention; elsewhere there is none and the default applies.
constexpr int ShowCommandHide = 0;
constexpr int ShowCommandNormal = 1;
constexpr int ShowCommandMinNoActive = 7;
constexpr int ShowCommandDefault = 10;

struct StartupInfo {
    // The command line after the program's own name and the blanks that follow it.
    QString ArgumentText;
    int ShowCommand = ShowCommandDefault;
};

StartupInfo CurrentStartupInfo();

}  // namespace platform
