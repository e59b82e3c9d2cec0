/*
 * Thin wrappers that forward key input, process, COM and file-size queries to the platform layer,
 * plus Qt helpers that place forms and menus, change window flags, read drops and run the folder
 * dialog. Every change of window flags or parent goes through ChangeWindowKeepingVisibility, which
 * shows the form again if it was visible before. LoadFileToBuf turns the platform loader's owned
 * array into a raw pointer that the caller frees.
 */
#include "lum/LumWindow.h"

#include <QCursor>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <limits>
#include <memory>

#include "lum/Lumbase.h"
#include "platform/ComServer.h"
#include "platform/KeyInput.h"
#include "platform/PostedKeys.h"
#include "platform/ProcessList.h"

namespace lum {
namespace {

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
    return platform::SendKeyPress(Key);
}

int VKeyCombo(unsigned short First, unsigned short Second) {
    return platform::SendKeyCombo(First, Second);
}

bool VKeyDown(QWidget* Window, unsigned short Key) {
    return platform::PostKeyDown(Window, Key);
}

bool VKeyPress(QWidget* Window, unsigned short Key) {
    return platform::PostKeyPress(Window, Key);
}

bool VKeyCombo(QWidget* Window, unsigned short First, unsigned short Second) {
    return platform::PostKeyCombo(Window, First, Second);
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
    // Width is set first and height second, each keeping the other's current value: Width 200,
    // Height 33 and Factor 1.5 give 300, then 49.5 cut to 49.
    Control->resize(static_cast<int>(static_cast<float>(Width) * Factor), Control->height());
    Control->resize(Control->width(), static_cast<int>(static_cast<float>(Height) * Factor));
}

void SetFormPosAtMouse(QWidget* Form) {
    const QPoint cursor = QCursor::pos();
    // Two moves, x and then y, each keeping the other coordinate, so the frame's corner ends up at
    // the cursor.
    Form->move(cursor.x(), Form->y());
    Form->move(Form->x(), cursor.y());
}

void SetFormPosAsMouseMove(QWidget* Form, QPoint& Last) {
    const QPoint cursor = QCursor::pos();
    // Example: with Last at (100, 100), the cursor now at (105, 98) and the form at (10, 10), the
    // form moves to (15, 8). Last becomes (105, 98), so the next call counts only the newer
    // travel.
    Form->move(Form->pos() + (cursor - Last));
    Last = cursor;
}

QWidget* SetFormOnDeskTop(QWidget* Form) {
    // Read before the reparenting, after which the parent is null.
    QWidget* previous = Form->parentWidget();
    ChangeWindowKeepingVisibility(Form, [Form] {
        // A null parent makes the form a top-level window; the top-most hint is cleared so it
        // cannot contradict the stay-on-bottom hint.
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
    // A drop without mime data gives an empty list, and so an empty name.
    const QList<QUrl> urls = data != nullptr ? data->urls() : QList<QUrl>();
    // A URL that is not a local file gives an empty local path, so a dropped web link also yields
    // an empty name.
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
    // The dialog starts in the desktop folder, or in the home folder when there is none.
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
    return platform::RegisterComServer(FileName, Register);
}

std::int64_t GetFileSize(const UnicodeString& Path) {
    return platform::FileSize(Path);
}

int LoadFileToBuf(UnicodeString FileName, char*& Buffer, int Size) {
    // The whole of such a file cannot be counted in an int: its size would wrap into a wrong
    // or negative array size.
    if (Size < 0 && platform::FileSize(FileName) > std::numeric_limits<int>::max()) {
        // Only a whole-file read is checked; a non-negative Size already fits in an int.
        throw Exception(QStringLiteral("文件 %1 太大，无法整个读入内存").arg(FileName));
    }
    std::unique_ptr<char[]> buffer;
    const int read = platform::LoadFileToBuffer(FileName, buffer, Size);
    // The array is taken over only when the loader made one, so a missing file leaves the caller's
    // Buffer as it was. From here the caller owns it and frees it with delete[].
    if (buffer) {
        Buffer = buffer.release();
    }
    return read;
}

}  // namespace lum
