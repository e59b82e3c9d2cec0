// Linux: Qt key events posted to the widget, with the Qt key, modifiers and text a keyboard
// would give.

#include "platform/PostedKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>
#include <array>

#include "platform/VirtualKeys.h"

namespace platform {
namespace {

void Pause() {
    QThread::msleep(1);
}

// The keys other than letters, digits, keypad digits and function keys, with the Qt key of
// each.
struct NamedKey {
    unsigned short VirtualKey;
    Qt::Key Key;
};

constexpr std::array NamedKeys{
    NamedKey{vk::Back, Qt::Key_Backspace},
    NamedKey{vk::Tab, Qt::Key_Tab},
    NamedKey{vk::Clear, Qt::Key_Clear},
    NamedKey{vk::Return, Qt::Key_Return},
    NamedKey{vk::Shift, Qt::Key_Shift},
    NamedKey{vk::Control, Qt::Key_Control},
    NamedKey{vk::Menu, Qt::Key_Alt},
    NamedKey{vk::Pause, Qt::Key_Pause},
    NamedKey{vk::Capital, Qt::Key_CapsLock},
    NamedKey{vk::Escape, Qt::Key_Escape},
    NamedKey{vk::Space, Qt::Key_Space},
    NamedKey{vk::Prior, Qt::Key_PageUp},
    NamedKey{vk::Next, Qt::Key_PageDown},
    NamedKey{vk::End, Qt::Key_End},
    NamedKey{vk::Home, Qt::Key_Home},
    NamedKey{vk::Left, Qt::Key_Left},
    NamedKey{vk::Up, Qt::Key_Up},
    NamedKey{vk::Right, Qt::Key_Right},
    NamedKey{vk::Down, Qt::Key_Down},
    NamedKey{vk::Snapshot, Qt::Key_Print},
    NamedKey{vk::Insert, Qt::Key_Insert},
    NamedKey{vk::Delete, Qt::Key_Delete},
    NamedKey{vk::LWin, Qt::Key_Meta},
    NamedKey{vk::RWin, Qt::Key_Meta},
    NamedKey{vk::Apps, Qt::Key_Menu},
    NamedKey{vk::Multiply, Qt::Key_Asterisk},
    NamedKey{vk::Add, Qt::Key_Plus},
    NamedKey{vk::Subtract, Qt::Key_Minus},
    NamedKey{vk::Decimal, Qt::Key_Period},
    NamedKey{vk::Divide, Qt::Key_Slash},
    NamedKey{vk::NumLock, Qt::Key_NumLock},
    NamedKey{vk::Scroll, Qt::Key_ScrollLock},
    NamedKey{vk::LShift, Qt::Key_Shift},
    NamedKey{vk::RShift, Qt::Key_Shift},
    NamedKey{vk::LControl, Qt::Key_Control},
    NamedKey{vk::RControl, Qt::Key_Control},
    NamedKey{vk::LMenu, Qt::Key_Alt},
    NamedKey{vk::RMenu, Qt::Key_Alt},
    NamedKey{vk::Oem1, Qt::Key_Semicolon},
    NamedKey{vk::OemPlus, Qt::Key_Equal},
    NamedKey{vk::OemComma, Qt::Key_Comma},
    NamedKey{vk::OemMinus, Qt::Key_Minus},
    NamedKey{vk::OemPeriod, Qt::Key_Period},
    NamedKey{vk::Oem2, Qt::Key_Slash},
    NamedKey{vk::Oem3, Qt::Key_QuoteLeft},
    NamedKey{vk::Oem4, Qt::Key_BracketLeft},
    NamedKey{vk::Oem5, Qt::Key_Backslash},
    NamedKey{vk::Oem6, Qt::Key_BracketRight},
    NamedKey{vk::Oem7, Qt::Key_Apostrophe},
};

bool IsKeypadKey(unsigned short key) {
    return key >= vk::Numpad0 && key <= vk::Divide;
}

Qt::Key QtKeyFor(unsigned short key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return static_cast<Qt::Key>(key);  // Qt numbers these keys by the same codes
    }
    if (key >= vk::Numpad0 && key <= vk::Numpad9) {
        return static_cast<Qt::Key>(Qt::Key_0 + (key - vk::Numpad0));
    }
    if (key >= vk::F1 && key <= vk::F24) {
        return static_cast<Qt::Key>(Qt::Key_F1 + (key - vk::F1));
    }
    for (const NamedKey& named : NamedKeys) {
        if (named.VirtualKey == key) {
            return named.Key;
        }
    }
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers ModifierOf(unsigned short key) {
    switch (QtKeyFor(key)) {
        case Qt::Key_Shift:
            return Qt::ShiftModifier;
        case Qt::Key_Control:
            return Qt::ControlModifier;
        case Qt::Key_Alt:
            return Qt::AltModifier;
        case Qt::Key_Meta:
            return Qt::MetaModifier;
        default:
            return Qt::NoModifier;
    }
}

// The text a key types, as a keyboard would give it; none while Control, Alt or Windows is
// held.
QString TextFor(unsigned short key, Qt::KeyboardModifiers held) {
    if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return {};
    }
    if (key >= 'A' && key <= 'Z') {
        const QChar letter(static_cast<char16_t>(key));
        return (held & Qt::ShiftModifier) ? QString(letter) : QString(letter.toLower());
    }
    if ((key >= '0' && key <= '9') || key == vk::Space) {
        return QString(QChar(static_cast<char16_t>(key)));
    }
    if (key >= vk::Numpad0 && key <= vk::Numpad9) {
        return QString(QChar(static_cast<char16_t>(u'0' + (key - vk::Numpad0))));
    }
    switch (key) {
        case vk::Back:
            return QStringLiteral("\b");
        case vk::Tab:
            return QStringLiteral("\t");
        case vk::Return:
            return QStringLiteral("\r");
        case vk::Escape:
            return QStringLiteral("\x1b");
        default:
            return {};
    }
}

// A key event as the keyboard would deliver it. Qt takes the modifiers in force before the
// event: a modifier key's own press shows it held, its release shows it let go.
bool PostKey(QWidget* window, QEvent::Type type, unsigned short key, Qt::KeyboardModifiers before) {
    if (window == nullptr) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers =
        before | (IsKeypadKey(key) ? Qt::KeypadModifier : Qt::NoModifier);
    QCoreApplication::postEvent(
        window, new QKeyEvent(type, QtKeyFor(key), modifiers, 0, key, 0, TextFor(key, before)));
    return true;
}

}  // namespace

bool PostKeyDown(QWidget* window, unsigned short virtualKey) {
    return PostKey(window, QEvent::KeyPress, virtualKey, Qt::NoModifier);
}

bool PostKeyPress(QWidget* window, unsigned short virtualKey) {
    PostKey(window, QEvent::KeyPress, virtualKey, Qt::NoModifier);
    Pause();
    return PostKey(window, QEvent::KeyRelease, virtualKey, ModifierOf(virtualKey));
}

bool PostKeyCombo(QWidget* window, unsigned short first, unsigned short second) {
    const Qt::KeyboardModifiers held = ModifierOf(first);
    PostKey(window, QEvent::KeyPress, first, Qt::NoModifier);
    Pause();
    PostKey(window, QEvent::KeyPress, second, held);
    Pause();
    PostKey(window, QEvent::KeyRelease, second, held | ModifierOf(second));
    Pause();
    return PostKey(window, QEvent::KeyRelease, first, held);
}

}  // namespace platform
