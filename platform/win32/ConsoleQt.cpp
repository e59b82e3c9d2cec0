// Windows: a console shows output in its own code page (the OEM one by default), which would
// turn the command line's UTF-8 into mojibake.

#include "platform/Console.h"

#include "platform/win32/CodePage.h"

namespace platform {

Utf8ConsoleOutput::Utf8ConsoleOutput() {
    const unsigned int current = win32::ConsoleOutputCodePage();
    if (current != 0 && current != win32::Utf8CodePage &&
        win32::SetConsoleOutputCodePage(win32::Utf8CodePage)) {
        FRestoreCodePage = current;
    }
}

Utf8ConsoleOutput::~Utf8ConsoleOutput() {
    if (FRestoreCodePage != 0) {
        win32::SetConsoleOutputCodePage(FRestoreCodePage);
    }
}

}  // namespace platform
