#include "platform/win32/KeyInput.h"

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
