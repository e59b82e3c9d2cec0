#pragma once

// Synthetic key strokes through the system's input queue, and the state of a key, named by
// the virtual-key codes of platform/VirtualKeys.h ('A' to 'Z', '0' to '9', vk::Control, ...).
// One implementation per operating system; on Linux the XTest extension of the X server
// named by DISPLAY.

#include "platform/VirtualKeys.h"

namespace platform {

// One key event each: 1 when the system accepted it, 0 when it refused it, when there is no
// display to send it to, or when the key has no counterpart on this system.
int SendKeyDown(unsigned short virtualKey);
int SendKeyUp(unsigned short virtualKey);
// Down, a 1 ms pause, up: 0 to 2 events accepted.
int SendKeyPress(unsigned short virtualKey);
// First down, second down, pause, second up, first up (Control+C and the like): 0 to 4.
int SendKeyCombo(unsigned short first, unsigned short second);

// True when the key (or mouse button: vk::LButton, vk::RButton, vk::MButton) is down as the system
// sees it now; false as well when there is no display to ask.
bool IsKeyDown(unsigned short virtualKey);

}  // namespace platform
