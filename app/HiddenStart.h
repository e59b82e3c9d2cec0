#pragma once

// The rule of the hidden start in the tray, as the start-at-login entry asks for it.

#include <QString>

// True when the argument text begins with "1" (only the first character counts) and the
// show command is greater than 1: a start with SW_HIDE (0) or SW_SHOWNORMAL (1) is never
// hidden, whatever the arguments.
bool IsHiddenStart(const QString& argumentText, int showCommand);
