#pragma once

// Key events posted to one window, delivered by the event loop whatever has the focus, named
// by the virtual-key codes of platform/VirtualKeys.h. One implementation per operating
// system: on Windows WM_KEYDOWN/WM_KEYUP messages to the window's handle
// (platform/win32/KeyInput.h), elsewhere Qt key events as the keyboard would give them.

class QWidget;

namespace platform {

// Each is true when the event, or the last of the sequence, was posted: false for no window.
bool PostKeyDown(QWidget* window, unsigned short virtualKey);
// Down, a 1 ms pause, up.
bool PostKeyPress(QWidget* window, unsigned short virtualKey);
// First down, pause, second down, pause, second up, pause, first up. A modifier pressed first
// (Shift, Control, Alt, Windows) is held for the second key.
bool PostKeyCombo(QWidget* window, unsigned short first, unsigned short second);

}  // namespace platform
