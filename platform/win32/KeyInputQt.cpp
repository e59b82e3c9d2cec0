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

bool IsKeyDown(unsigned short virtualKey) {
    return win32::IsKeyDown(virtualKey);
}

}  // namespace platform
