// Started by the tests with chosen start-up information. Its exit code reports what this
// process read: the show command, plus 1000 when the hidden-start rule applies.

#include "platform/win32/StartupInfo.h"

int main() {
    using namespace platform::win32;
    return StartupShowCommand() + (StartsHidden() ? 1000 : 0);
}
