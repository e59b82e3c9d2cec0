#pragma once

// Synthetic key strokes, through the system's input queue (SendInput) or posted to one
// window, and the key state of the calling thread.

#include <windows.h>

namespace platform::win32 {

// One keyboard event for SendInput: the virtual key with its scan code (MapVirtualKeyW),
// KEYEVENTF_KEYUP for a release, never the extended-key flag, time and extra info 0.
INPUT KeyboardInput(unsigned short virtualKey, bool release);

// Each returns how many events the system accepted: 1 per event sent, 0 when refused.
int SendKeyDown(unsigned short virtualKey);
int SendKeyUp(unsigned short virtualKey);
// Down, a 1 ms pause, up: 0 to 2.
int SendKeyPress(unsigned short virtualKey);
// First down, second down, pause, second up, first up (Ctrl+C and the like): 0 to 4.
int SendKeyCombo(unsigned short first, unsigned short second);

// Posted WM_KEYDOWN/WM_KEYUP messages: the virtual key as wParam, 0 as lParam (no repeat
// count, no scan code). True when the message, or the last of the sequence, was posted.
bool PostKeyDown(HWND window, unsigned short virtualKey);
// Down, pause, up.
bool PostKeyPress(HWND window, unsigned short virtualKey);
// First down, pause, second down, pause, second up, pause, first up.
bool PostKeyCombo(HWND window, unsigned short first, unsigned short second);

// True when the key is down in the calling thread's view of the keyboard (GetKeyState).
bool IsKeyDown(unsigned short virtualKey);

}  // namespace platform::win32
