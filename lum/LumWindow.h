#pragma once

// Window, input and file helpers of the utility library: synthetic keys and the key state,
// popup menus, sizes and positions of forms, the desktop layer and the taskbar button,
// dropped files, file lists, the folder dialog, processes, COM server registration, and a
// file's size and contents.

#include <QPoint>
#include <cstdint>

#include "platform/BaseTypes.h"
#include "platform/FileQueries.h"
#include "platform/VirtualKeys.h"

class QDropEvent;
class QMenu;
class QWidget;

namespace lum {

// Attribute bits of GetFileList's mask, in the Windows numbering.
inline constexpr int faReadOnly = platform::FileAttributeReadOnly;
inline constexpr int faHidden = platform::FileAttributeHidden;
inline constexpr int faSysFile = platform::FileAttributeSystem;
inline constexpr int faVolumeID = platform::FileAttributeVolumeId;
inline constexpr int faDirectory = platform::FileAttributeDirectory;
inline constexpr int faArchive = platform::FileAttributeArchive;
inline constexpr int faAnyFile = platform::AnyFileAttributes;

// The virtual-key codes of keys other than letters and digits (those are their capital
// ASCII codes, 'A' and '7'), for callers without the Windows headers: lum::vk::Control.
namespace vk = platform::vk;

// Key events through the system's input queue, to whichever window has the focus. Each
// returns how many events the system accepted (one per event, 0 when it refused).
int VKeyDown(unsigned short Key);
int VKeyUp(unsigned short Key);
// Down, a 1 ms pause, up: 0 to 2.
int VKeyPress(unsigned short Key);
// First down, second down, pause, second up, first up (Control+C and the like): 0 to 4.
int VKeyCombo(unsigned short First, unsigned short Second);

// Key events posted to one window (delivered to that widget by the event loop, whatever has
// the focus). True when the event, or the last of the sequence, was posted: false for no
// window. A modifier pressed first (Shift, Control, Alt, Windows) is held for the second key.
bool VKeyDown(QWidget* Window, unsigned short Key);
// Down, pause, up.
bool VKeyPress(QWidget* Window, unsigned short Key);
// First down, pause, second down, pause, second up, pause, first up.
bool VKeyCombo(QWidget* Window, unsigned short First, unsigned short Second);

// True when the key is down as the system sees it now.
bool IsKeyDown(unsigned short Key);

// Pops the menu up at the cursor, or at the control's point (X, control height + Dy): with 0
// and 0 at its lower left corner. Returns at once; the chosen item triggers as usual.
void PopMenu(QMenu* Menu);
void PopMenu(QMenu* Menu, QWidget* Control, int Dy, int X);

// Width x Factor, then Height x Factor, each truncated toward zero.
void ZoomControl(QWidget* Control, int Width, int Height, float Factor);
// Puts the form's top left corner (its frame's) at the cursor.
void SetFormPosAtMouse(QWidget* Form);
// Moves the form by the cursor's travel since Last and stores the cursor in Last: store the
// cursor on mouse-down and call this on every move to drag a form by its client area.
void SetFormPosAsMouseMove(QWidget* Form, QPoint& Last);
// Makes the form a window of the desktop layer, below every normal window. Returns the
// parent it had (null for a window).
QWidget* SetFormOnDeskTop(QWidget* Form);
// Takes the main form's button off the taskbar (it becomes a tool window).
void HideAppBar();

// The first file of a drop, with the system's separators; empty when no local file came.
UnicodeString GetDragFileName(const QDropEvent& Event);
// Appends folder + name of every entry matching the mask (see platform::AppendFileList for
// the attribute rule; on Linux hidden means a name starting with a dot).
void GetFileList(TStrings* List, const UnicodeString& Mask, int Attributes);
// The system's folder chooser, modal to the whole program; the chosen folder, empty when
// cancelled.
UnicodeString OpenDirDlg(const UnicodeString& Prompt);
// The id of the first process whose executable file name is exactly ExeName; 0 when none.
std::uint32_t GetProcessID(const UnicodeString& ExeName);
// Loads the library, calls DllRegisterServer (Register) or DllUnregisterServer, ignoring its
// result code, and frees it. True when the entry was found and called; false when the
// library cannot be loaded or lacks the entry.
bool RegComServer(const UnicodeString& FileName, bool Register);
// The size of the first entry matching the path (wildcards allowed), -1 when none does. The
// entry is never opened: a pipe or device answers at once.
std::int64_t GetFileSize(const UnicodeString& Path);
// Reads up to Size bytes (a negative Size: the whole file) into a new array of Size bytes
// stored in Buffer, which the caller frees with delete[]; not zero-terminated. Returns the
// bytes read; 0 for a missing file (Buffer untouched); -1 when the file cannot be opened
// (the array is still made). Raises Exception naming the file, before anything is
// allocated, when the whole of a file of 2 GiB or more is asked for and when it is not a
// regular file (a pipe, device or socket: reading one could wait for ever).
int LoadFileToBuf(UnicodeString FileName, char*& Buffer, int Size);

}  // namespace lum
