#include "lum/LumWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <array>
#include <limits>
#include <memory>

#include "lum/Lumbase.h"
#include "lum/Lumclasses.h"
#include "platform/KeyInput.h"
#include "platform/ProcessList.h"

namespace lum {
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

// A window's flags changed by Qt hide it; it is shown again if it was visible.
template <class Change>
void ChangeWindowKeepingVisibility(QWidget* form, Change change) {
    const bool visible = form->isVisible();
    change();
    if (visible) {
        form->show();
    }
}

}  // namespace

int VKeyDown(unsigned short Key) {
    return platform::SendKeyDown(Key);
}

int VKeyUp(unsigned short Key) {
    return platform::SendKeyUp(Key);
}

int VKeyPress(unsigned short Key) {
    const int down = VKeyDown(Key);
    Pause();
    return down + VKeyUp(Key);
}

int VKeyCombo(unsigned short First, unsigned short Second) {
    int accepted = VKeyDown(First);
    accepted += VKeyDown(Second);
    Pause();
    accepted += VKeyUp(Second);
    return accepted + VKeyUp(First);
}

bool VKeyDown(QWidget* Window, unsigned short Key) {
    return PostKey(Window, QEvent::KeyPress, Key, Qt::NoModifier);
}

bool VKeyPress(QWidget* Window, unsigned short Key) {
    PostKey(Window, QEvent::KeyPress, Key, Qt::NoModifier);
    Pause();
    return PostKey(Window, QEvent::KeyRelease, Key, ModifierOf(Key));
}

bool VKeyCombo(QWidget* Window, unsigned short First, unsigned short Second) {
    const Qt::KeyboardModifiers held = ModifierOf(First);
    PostKey(Window, QEvent::KeyPress, First, Qt::NoModifier);
    Pause();
    PostKey(Window, QEvent::KeyPress, Second, held);
    Pause();
    PostKey(Window, QEvent::KeyRelease, Second, held | ModifierOf(Second));
    Pause();
    return PostKey(Window, QEvent::KeyRelease, First, held);
}

bool IsKeyDown(unsigned short Key) {
    return platform::IsKeyDown(Key);
}

void PopMenu(QMenu* Menu) {
    Menu->popup(QCursor::pos());
}

void PopMenu(QMenu* Menu, QWidget* Control, int Dy, int X) {
    Menu->popup(Control->mapToGlobal(QPoint(X, Control->height() + Dy)));
}

void ZoomControl(QWidget* Control, int Width, int Height, float Factor) {
    Control->resize(static_cast<int>(static_cast<float>(Width) * Factor), Control->height());
    Control->resize(Control->width(), static_cast<int>(static_cast<float>(Height) * Factor));
}

void SetFormPosAtMouse(QWidget* Form) {
    const QPoint cursor = QCursor::pos();
    Form->move(cursor.x(), Form->y());
    Form->move(Form->x(), cursor.y());
}

void SetFormPosAsMouseMove(QWidget* Form, QPoint& Last) {
    const QPoint cursor = QCursor::pos();
    Form->move(Form->pos() + (cursor - Last));
    Last = cursor;
}

QWidget* SetFormOnDeskTop(QWidget* Form) {
    QWidget* previous = Form->parentWidget();
    ChangeWindowKeepingVisibility(Form, [Form] {
        Form->setParent(nullptr, (Form->windowFlags() | Qt::Window | Qt::WindowStaysOnBottomHint) &
                                     ~Qt::WindowStaysOnTopHint);
    });
    return previous;
}

void HideAppBar() {
    QWidget* form = MainForm();
    if (form == nullptr) {
        return;
    }
    ChangeWindowKeepingVisibility(form, [form] { form->setWindowFlag(Qt::Tool, true); });
}

UnicodeString GetDragFileName(const QDropEvent& Event) {
    const QMimeData* data = Event.mimeData();
    const QList<QUrl> urls = data != nullptr ? data->urls() : QList<QUrl>();
    return urls.isEmpty() ? QString() : QDir::toNativeSeparators(urls.constFirst().toLocalFile());
}

void GetFileList(TStrings* List, const UnicodeString& Mask, int Attributes) {
    platform::AppendFileList(*List, Mask, static_cast<unsigned int>(Attributes));
}

UnicodeString OpenDirDlg(const UnicodeString& Prompt) {
    QFileDialog dialog(MainForm(), Prompt);
    dialog.setFileMode(QFileDialog::Directory);
    // Folders only, and no button for making one.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    dialog.setWindowModality(Qt::ApplicationModal);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    dialog.setDirectory(QDir(desktop).exists() ? desktop : QDir::homePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::uint32_t GetProcessID(const UnicodeString& ExeName) {
    return platform::ProcessIdByExeName(ExeName);
}

bool RegComServer(const UnicodeString& FileName, bool Register) {
    using EntryPoint = std::int32_t (*)();  // HRESULT (void), the same in both conventions
    const TDll library(FileName);
    const auto entry = reinterpret_cast<EntryPoint>(
        library.GetProcAddress(Register ? "DllRegisterServer" : "DllUnregisterServer"));
    if (entry == nullptr) {
        return false;
    }
    entry();  // its result code is not looked at
    return true;
}

std::int64_t GetFileSize(const UnicodeString& Path) {
    return platform::FileSize(Path);
}

int LoadFileToBuf(UnicodeString FileName, char*& Buffer, int Size) {
    // The whole of such a file cannot be counted in an int: its size would wrap into a wrong
    // or negative array size.
    if (Size < 0 && platform::FileSize(FileName) > std::numeric_limits<int>::max()) {
        throw Exception(QStringLiteral("文件 %1 太大，无法整个读入内存").arg(FileName));
    }
    std::unique_ptr<char[]> buffer;
    const int read = platform::LoadFileToBuffer(FileName, buffer, Size);
    if (buffer) {
        Buffer = buffer.release();
    }
    return read;
}

}  // namespace lum
