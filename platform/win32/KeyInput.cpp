#include "platform/win32/KeyInput.h"

#include "platform/VirtualKeys.h"

// The library's key names are Windows' own numbers: here they are passed on unchanged, so
// the compiler checks them against the system's definitions.
#define CHECK_VK(name, ours) static_assert(platform::vk::ours == name, #ours " is not " #name)
CHECK_VK(VK_LBUTTON, LButton);
CHECK_VK(VK_RBUTTON, RButton);
CHECK_VK(VK_MBUTTON, MButton);
CHECK_VK(VK_BACK, Back);
CHECK_VK(VK_TAB, Tab);
CHECK_VK(VK_CLEAR, Clear);
CHECK_VK(VK_RETURN, Return);
CHECK_VK(VK_SHIFT, Shift);
CHECK_VK(VK_CONTROL, Control);
CHECK_VK(VK_MENU, Menu);
CHECK_VK(VK_PAUSE, Pause);
CHECK_VK(VK_CAPITAL, Capital);
CHECK_VK(VK_ESCAPE, Escape);
CHECK_VK(VK_SPACE, Space);
CHECK_VK(VK_PRIOR, Prior);
CHECK_VK(VK_NEXT, Next);
CHECK_VK(VK_END, End);
CHECK_VK(VK_HOME, Home);
CHECK_VK(VK_LEFT, Left);
CHECK_VK(VK_UP, Up);
CHECK_VK(VK_RIGHT, Right);
CHECK_VK(VK_DOWN, Down);
CHECK_VK(VK_SNAPSHOT, Snapshot);
CHECK_VK(VK_INSERT, Insert);
CHECK_VK(VK_DELETE, Delete);
CHECK_VK(VK_LWIN, LWin);
CHECK_VK(VK_RWIN, RWin);
CHECK_VK(VK_APPS, Apps);
CHECK_VK(VK_NUMPAD0, Numpad0);
CHECK_VK(VK_NUMPAD9, Numpad9);
CHECK_VK(VK_MULTIPLY, Multiply);
CHECK_VK(VK_ADD, Add);
CHECK_VK(VK_SEPARATOR, Separator);
CHECK_VK(VK_SUBTRACT, Subtract);
CHECK_VK(VK_DECIMAL, Decimal);
CHECK_VK(VK_DIVIDE, Divide);
CHECK_VK(VK_F1, F1);
CHECK_VK(VK_F24, F24);
CHECK_VK(VK_NUMLOCK, NumLock);
CHECK_VK(VK_SCROLL, Scroll);
CHECK_VK(VK_LSHIFT, LShift);
CHECK_VK(VK_RSHIFT, RShift);
CHECK_VK(VK_LCONTROL, LControl);
CHECK_VK(VK_RCONTROL, RControl);
CHECK_VK(VK_LMENU, LMenu);
CHECK_VK(VK_RMENU, RMenu);
CHECK_VK(VK_OEM_1, Oem1);
CHECK_VK(VK_OEM_PLUS, OemPlus);
CHECK_VK(VK_OEM_COMMA, OemComma);
CHECK_VK(VK_OEM_MINUS, OemMinus);
CHECK_VK(VK_OEM_PERIOD, OemPeriod);
CHECK_VK(VK_OEM_2, Oem2);
CHECK_VK(VK_OEM_3, Oem3);
CHECK_VK(VK_OEM_4, Oem4);
CHECK_VK(VK_OEM_5, Oem5);
CHECK_VK(VK_OEM_6, Oem6);
CHECK_VK(VK_OEM_7, Oem7);
#undef CHECK_VK

namespace platform::win32 {
namespace {

// Lets the receiver see the events of a stroke as separate.
void Pause() {
    ::Sleep(1);
}

int Send(unsigned short virtualKey, bool release) {
    INPUT input = KeyboardInput(virtualKey, release);
    return static_cast<int>(::SendInput(1, &input, sizeof(INPUT)));
}

bool Post(HWND window, UINT message, unsigned short virtualKey) {
    return ::PostMessageW(window, message, virtualKey, 0) != FALSE;
}

}  // namespace

INPUT KeyboardInput(unsigned short virtualKey, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    input.ki.time = 0;
    input.ki.dwExtraInfo = 0;
    return input;
}

int SendKeyDown(unsigned short virtualKey) {
    return Send(virtualKey, false);
}

int SendKeyUp(unsigned short virtualKey) {
    return Send(virtualKey, true);
}

int SendKeyPress(unsigned short virtualKey) {
    int accepted = SendKeyDown(virtualKey);
    Pause();
    accepted += SendKeyUp(virtualKey);
    return accepted;
}

int SendKeyCombo(unsigned short first, unsigned short second) {
    int accepted = SendKeyDown(first);
    accepted += SendKeyDown(second);
    Pause();
    accepted += SendKeyUp(second);
    accepted += SendKeyUp(first);
    return accepted;
}

bool PostKeyDown(HWND window, unsigned short virtualKey) {
    return Post(window, WM_KEYDOWN, virtualKey);
}

bool PostKeyPress(HWND window, unsigned short virtualKey) {
    Post(window, WM_KEYDOWN, virtualKey);
    Pause();
    return Post(window, WM_KEYUP, virtualKey);
}

bool PostKeyCombo(HWND window, unsigned short first, unsigned short second) {
    Post(window, WM_KEYDOWN, first);
    Pause();
    Post(window, WM_KEYDOWN, second);
    Pause();
    Post(window, WM_KEYUP, second);
    Pause();
    return Post(window, WM_KEYUP, first);
}

bool IsKeyDown(unsigned short virtualKey) {
    return (::GetKeyState(virtualKey) & 0x80) != 0;
}

}  // namespace platform::win32
