#pragma once

// The hidden start: a program started with an argument text that begins with "1" and a show
// command greater than 1 (as the start-at-login entry does) comes up hidden in the tray.

#include <string>
#include <string_view>

namespace platform::win32 {

// The command line after the program's own name and the blanks and tabs that follow it.
// A name that begins with a double quote ends at the closing quote; an unquoted name ends
// at the first blank or tab.
std::wstring_view ArgumentText(std::wstring_view commandLine);

// The argument text of this process's own command line (GetCommandLineW).
std::wstring CurrentArgumentText();

// The show command of this process's start-up information, SW_SHOWDEFAULT (10) when the
// information carries none.
int StartupShowCommand();

// The rule itself: only the first character of the argument text counts, and SW_HIDE (0)
// and SW_SHOWNORMAL (1) never start hidden.
bool IsHiddenStart(std::wstring_view argumentText, int showCommand);

// The rule applied to this process's command line and start-up information.
bool StartsHidden();

}  // namespace platform::win32
