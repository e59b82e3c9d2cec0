/*
 * Splits the program's own name off a Windows command line and judges the rest, with the start-up
 * show command, for a hidden start. ArgumentText parses any line it is given. CurrentArgumentText
 * and StartupShowCommand supply this process's values, and StartsHidden passes them to
 * IsHiddenStart.
 */
#include "platform/win32/StartupInfo.h"

#include <windows.h>

namespace platform::win32 {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

}  // namespace

std::wstring_view ArgumentText(std::wstring_view commandLine) {
    std::size_t position = 0;
    if (!commandLine.empty() && commandLine.front() == L'"') {
        const std::size_t closing = commandLine.find(L'"', 1);
        // An unclosed quote runs to the end: the whole line is the name.
        position = closing == std::wstring_view::npos ? commandLine.size() : closing + 1;
    } else {
        while (position < commandLine.size() && !IsBlank(commandLine[position])) {
            ++position;
        }
    }
    while (position < commandLine.size() && IsBlank(commandLine[position])) {
        ++position;
    }
    return commandLine.substr(position);
}

std::wstring CurrentArgumentText() {
    return std::wstring(ArgumentText(::GetCommandLineW()));
}

int StartupShowCommand() {
    STARTUPINFOW info{};
    info.cb = sizeof(info);
    ::GetStartupInfoW(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) != 0 ? info.wShowWindow : SW_SHOWDEFAULT;
}

bool IsHiddenStart(std::wstring_view argumentText, int showCommand) {
    return showCommand > SW_SHOWNORMAL && !argumentText.empty() && argumentText.front() == L'1';
}

bool StartsHidden() {
    return IsHiddenStart(CurrentArgumentText(), StartupShowCommand());
}

}  // namespace platform::win32
