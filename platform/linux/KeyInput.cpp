// Linux: key events through the XTest extension of the X server named by DISPLAY, key state
// from the server's keymap. Without an X server every key is refused and reads as up.

#include "platform/KeyInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <memory>

namespace platform {
namespace {

// Windows virtual-key codes that are not letters, digits, keypad digits or function keys.
struct NamedKey {
    unsigned short VirtualKey;
    KeySym Sym;
};

constexpr std::array NamedKeys{
    NamedKey{0x08, XK_BackSpace},    NamedKey{0x09, XK_Tab},         NamedKey{0x0C, XK_Clear},
    NamedKey{0x0D, XK_Return},       NamedKey{0x10, XK_Shift_L},     NamedKey{0x11, XK_Control_L},
    NamedKey{0x12, XK_Alt_L},        NamedKey{0x13, XK_Pause},       NamedKey{0x14, XK_Caps_Lock},
    NamedKey{0x1B, XK_Escape},       NamedKey{0x20, XK_space},       NamedKey{0x21, XK_Prior},
    NamedKey{0x22, XK_Next},         NamedKey{0x23, XK_End},         NamedKey{0x24, XK_Home},
    NamedKey{0x25, XK_Left},         NamedKey{0x26, XK_Up},          NamedKey{0x27, XK_Right},
    NamedKey{0x28, XK_Down},         NamedKey{0x2C, XK_Print},       NamedKey{0x2D, XK_Insert},
    NamedKey{0x2E, XK_Delete},       NamedKey{0x5B, XK_Super_L},     NamedKey{0x5C, XK_Super_R},
    NamedKey{0x5D, XK_Menu},         NamedKey{0x6A, XK_KP_Multiply}, NamedKey{0x6B, XK_KP_Add},
    NamedKey{0x6C, XK_KP_Separator}, NamedKey{0x6D, XK_KP_Subtract}, NamedKey{0x6E, XK_KP_Decimal},
    NamedKey{0x6F, XK_KP_Divide},    NamedKey{0x90, XK_Num_Lock},    NamedKey{0x91, XK_Scroll_Lock},
    NamedKey{0xA0, XK_Shift_L},      NamedKey{0xA1, XK_Shift_R},     NamedKey{0xA2, XK_Control_L},
    NamedKey{0xA3, XK_Control_R},    NamedKey{0xA4, XK_Alt_L},       NamedKey{0xA5, XK_Alt_R},
    NamedKey{0xBA, XK_semicolon},    NamedKey{0xBB, XK_equal},       NamedKey{0xBC, XK_comma},
    NamedKey{0xBD, XK_minus},        NamedKey{0xBE, XK_period},      NamedKey{0xBF, XK_slash},
    NamedKey{0xC0, XK_grave},        NamedKey{0xDB, XK_bracketleft}, NamedKey{0xDC, XK_backslash},
    NamedKey{0xDD, XK_bracketright}, NamedKey{0xDE, XK_apostrophe},
};

KeySym SymForVirtualKey(unsigned short virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return XK_a + (virtualKey - 'A');  // the key, not the capital: Shift makes that
    }
    if (virtualKey >= '0' && virtualKey <= '9') {
        return XK_0 + (virtualKey - '0');
    }
    if (virtualKey >= 0x60 && virtualKey <= 0x69) {
        return XK_KP_0 + (virtualKey - 0x60);
    }
    if (virtualKey >= 0x70 && virtualKey <= 0x87) {
        return XK_F1 + (virtualKey - 0x70);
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
        case 0x10:
            return XK_Shift_R;
        case 0x11:
            return XK_Control_R;
        case 0x12:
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

bool IsKeyDown(unsigned short virtualKey) {
    Display* display = Connection().Server.get();
    if (display == nullptr) {
        return false;
    }
    switch (virtualKey) {
        case 0x01:
            return IsMouseButtonDown(display, Button1Mask);
        case 0x02:
            return IsMouseButtonDown(display, Button3Mask);
        case 0x04:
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
