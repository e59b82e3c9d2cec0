// Linux: key events through the XTest extension of the X server named by DISPLAY, key state
// from the server's keymap. Without an X server every key is refused and reads as up.

#include "platform/KeyInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>

namespace platform {
namespace {

// Lets the receiver see the events of a stroke as separate.
void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The keys other than letters, digits, keypad digits and function keys.
struct NamedKey {
    unsigned short VirtualKey;
    KeySym Sym;
};

constexpr std::array NamedKeys{
    NamedKey{vk::Back, XK_BackSpace},
    NamedKey{vk::Tab, XK_Tab},
    NamedKey{vk::Clear, XK_Clear},
    NamedKey{vk::Return, XK_Return},
    NamedKey{vk::Shift, XK_Shift_L},
    NamedKey{vk::Control, XK_Control_L},
    NamedKey{vk::Menu, XK_Alt_L},
    NamedKey{vk::Pause, XK_Pause},
    NamedKey{vk::Capital, XK_Caps_Lock},
    NamedKey{vk::Escape, XK_Escape},
    NamedKey{vk::Space, XK_space},
    NamedKey{vk::Prior, XK_Prior},
    NamedKey{vk::Next, XK_Next},
    NamedKey{vk::End, XK_End},
    NamedKey{vk::Home, XK_Home},
    NamedKey{vk::Left, XK_Left},
    NamedKey{vk::Up, XK_Up},
    NamedKey{vk::Right, XK_Right},
    NamedKey{vk::Down, XK_Down},
    NamedKey{vk::Snapshot, XK_Print},
    NamedKey{vk::Insert, XK_Insert},
    NamedKey{vk::Delete, XK_Delete},
    NamedKey{vk::LWin, XK_Super_L},
    NamedKey{vk::RWin, XK_Super_R},
    NamedKey{vk::Apps, XK_Menu},
    NamedKey{vk::Multiply, XK_KP_Multiply},
    NamedKey{vk::Add, XK_KP_Add},
    NamedKey{vk::Separator, XK_KP_Separator},
    NamedKey{vk::Subtract, XK_KP_Subtract},
    NamedKey{vk::Decimal, XK_KP_Decimal},
    NamedKey{vk::Divide, XK_KP_Divide},
    NamedKey{vk::NumLock, XK_Num_Lock},
    NamedKey{vk::Scroll, XK_Scroll_Lock},
    NamedKey{vk::LShift, XK_Shift_L},
    NamedKey{vk::RShift, XK_Shift_R},
    NamedKey{vk::LControl, XK_Control_L},
    NamedKey{vk::RControl, XK_Control_R},
    NamedKey{vk::LMenu, XK_Alt_L},
    NamedKey{vk::RMenu, XK_Alt_R},
    NamedKey{vk::Oem1, XK_semicolon},
    NamedKey{vk::OemPlus, XK_equal},
    NamedKey{vk::OemComma, XK_comma},
    NamedKey{vk::OemMinus, XK_minus},
    NamedKey{vk::OemPeriod, XK_period},
    NamedKey{vk::Oem2, XK_slash},
    NamedKey{vk::Oem3, XK_grave},
    NamedKey{vk::Oem4, XK_bracketleft},
    NamedKey{vk::Oem5, XK_backslash},
    NamedKey{vk::Oem6, XK_bracketright},
    NamedKey{vk::Oem7, XK_apostrophe},
};

KeySym SymForVirtualKey(unsigned short virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return XK_a + (virtualKey - 'A');  // the key, not the capital: Shift makes that
    }
    if (virtualKey >= '0' && virtualKey <= '9') {
        return XK_0 + (virtualKey - '0');
    }
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad9) {
        return XK_KP_0 + (virtualKey - vk::Numpad0);
    }
    if (virtualKey >= vk::F1 && virtualKey <= vk::F24) {
        return XK_F1 + (virtualKey - vk::F1);
    }
    for (const NamedKey& key : NamedKeys) {
        if (key.VirtualKey == virtualKey) {
            return key.Sym;
        }
    }
    return NoSymbol;
}

// The generic Shift, Control and Alt codes are down when either key of the pair is.
KeySym RightHandTwin(unsigned short virtualKey) {
    switch (virtualKey) {
        case vk::Shift:
            return XK_Shift_R;
        case vk::Control:
            return XK_Control_R;
        case vk::Menu:
            return XK_Alt_R;
        default:
            return NoSymbol;
    }
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct InputConnection {
    std::unique_ptr<Display, DisplayCloser> Server;
    bool HasXTest = false;
};

// One connection of our own for the life of the process, opened on first use and again after
// a failed attempt. GUI thread only, like every caller of the input helpers.
const InputConnection& Connection() {
    static InputConnection connection;
    if (!connection.Server) {
        connection.Server.reset(XOpenDisplay(nullptr));
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        connection.HasXTest =
            connection.Server &&
            XTestQueryExtension(connection.Server.get(), &eventBase, &errorBase, &major, &minor);
    }
    return connection;
}

int SendKey(unsigned short virtualKey, bool press) {
    Display* display = Connection().Server.get();
    const KeySym sym = SymForVirtualKey(virtualKey);
    if (!Connection().HasXTest || sym == NoSymbol) {
        return 0;
    }
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code == 0) {
        return 0;
    }
    const int accepted = XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    XSync(display, False);
    return accepted ? 1 : 0;
}

bool IsCodeDown(Display* display, const char (&keymap)[32], KeySym sym) {
    if (sym == NoSymbol) {
        return false;
    }
    const KeyCode code = XKeysymToKeycode(display, sym);
    return code != 0 && (keymap[code / 8] & (1 << (code % 8))) != 0;
}

bool IsMouseButtonDown(Display* display, unsigned int buttonMask) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int state = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &state);
    return (state & buttonMask) != 0;
}

}  // namespace

int SendKeyDown(unsigned short virtualKey) {
    return SendKey(virtualKey, true);
}

int SendKeyUp(unsigned short virtualKey) {
    return SendKey(virtualKey, false);
}

int SendKeyPress(unsigned short virtualKey) {
    const int accepted = SendKeyDown(virtualKey);
    Pause();
    return accepted + SendKeyUp(virtualKey);
}

int SendKeyCombo(unsigned short first, unsigned short second) {
    int accepted = SendKeyDown(first);
    accepted += SendKeyDown(second);
    Pause();
    accepted += SendKeyUp(second);
    return accepted + SendKeyUp(first);
}

bool IsKeyDown(unsigned short virtualKey) {
    Display* display = Connection().Server.get();
    if (display == nullptr) {
        return false;
    }
    switch (virtualKey) {
        case vk::LButton:
            return IsMouseButtonDown(display, Button1Mask);
        case vk::RButton:
            return IsMouseButtonDown(display, Button3Mask);
        case vk::MButton:
            return IsMouseButtonDown(display, Button2Mask);
        default:
            break;
    }
    char keymap[32] = {};
    XQueryKeymap(display, keymap);
    return IsCodeDown(display, keymap, SymForVirtualKey(virtualKey)) ||
           IsCodeDown(display, keymap, RightHandTwin(virtualKey));
}

}  // namespace platform
