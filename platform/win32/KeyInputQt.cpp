// Windows: SendInput with the key's scan code, and the calling thread's key state.

#include "platform/KeyInput.h"

#include "platform/win32/KeyInput.h"

namespace platform {

int SendKeyDown(unsigned short virtualKey) {
    return win32::SendKeyDown(virtualKey);
}

int SendKeyUp(unsigned short virtualKey) {
    return win32::SendKeyUp(virtualKey);
}

int SendKeyPress(unsigned short virtualKey) {
    return win32::SendKeyPress(virtualKey);
}

int SendKeyCombo(unsigned short first, unsigned short second) {
    return win32::SendKeyCombo(first, second);
}

bool IsKeyDown(unsigned short virtualKey) {
    return win32::IsKeyDown(virtualKey);
}

}  // namespace platform
