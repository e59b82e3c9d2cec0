// Windows: WM_KEYDOWN/WM_KEYUP posted to the widget's window handle by the backend, which
// tests/win32 runs under Wine; Qt turns them into key events as it does the keyboard's.

#include "platform/PostedKeys.h"

#include <QWidget>

#include "platform/win32/KeyInput.h"

namespace platform {
namespace {

HWND HandleOf(QWidget* window) {
    return reinterpret_cast<HWND>(window->winId());
}

}  // namespace

bool PostKeyDown(QWidget* window, unsigned short virtualKey) {
    return window != nullptr && win32::PostKeyDown(HandleOf(window), virtualKey);
}

bool PostKeyPress(QWidget* window, unsigned short virtualKey) {
    return window != nullptr && win32::PostKeyPress(HandleOf(window), virtualKey);
}

bool PostKeyCombo(QWidget* window, unsigned short first, unsigned short second) {
    return window != nullptr && win32::PostKeyCombo(HandleOf(window), first, second);
}

}  // namespace platform
