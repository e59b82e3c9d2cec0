#pragma once

// The utility library's free functions: message boxes, system actions, the start-at-login
// registration, the program folder, the debug log, the connectivity test and the popup gate;
// and, through the headers below, the text, screen and window helpers. What needs more than
// the core library is linked separately: LumScreen and LumWindow from lum_desktop, the popup
// windows (lum/LumPopupForm.h) from lum_popup.

#include "lum/LumScreen.h"
#include "lum/LumText.h"
#include "lum/LumWindow.h"
#include "platform/BaseTypes.h"

class QWidget;
class QDialog;

namespace lum {

// Exit flags of the shutdown request (the Windows convention, kept as the alarm file's
// actions are defined by it).
constexpr unsigned int EWX_LOGOFF = 0x0;
constexpr unsigned int EWX_SHUTDOWN = 0x1;
constexpr unsigned int EWX_REBOOT = 0x2;
constexpr unsigned int EWX_FORCE = 0x4;
constexpr unsigned int EWX_POWEROFF = 0x8;

// ShellOpen's results in the shell's convention: above 32 is success. Which failure it was
// is not kept; the system backend's OpenTarget gives the reason.
constexpr int ShellOpenSucceeded = 42;
constexpr int ShellOpenFailed = 2;

// The window that owns boxes shown without an owner. Until one is set such boxes have none.
void SetMainForm(QWidget* form);
QWidget* MainForm();

// Top-most boxes; text first, caption second. A null owner means the main form.
void HintBox(const UnicodeString& Text, const UnicodeString& Caption, QWidget* Owner = nullptr);
// OK and Cancel with the information icon, Cancel the default; true only for OK.
bool AskBox(const UnicodeString& Text, const UnicodeString& Caption, QWidget* Owner = nullptr);
// An alarm's reminder: AskBox with `Details` (the alarm's time, what OK will do) under the
// reminder text.
bool ReminderBox(const UnicodeString& Text, const UnicodeString& Details,
                 const UnicodeString& Caption, QWidget* Owner = nullptr);
// As AskBox with the warning icon.
bool WarnBox(const UnicodeString& Text, const UnicodeString& Caption, QWidget* Owner = nullptr);
void ErrorBox(const UnicodeString& Text, const UnicodeString& Caption, QWidget* Owner = nullptr);

// Power off (EWX_POWEROFF or EWX_SHUTDOWN), restart (EWX_REBOOT) or log off (neither), forced
// with EWX_FORCE; true when the system accepted.
bool Shutdown(unsigned int Flags);
// Opens a document, program or web address; above 32 means success.
int ShellOpen(const UnicodeString& FileName, const UnicodeString& Parameters,
              const UnicodeString& Directory);
// Shows the dialog modally and destroys it, also when showing it throws.
void FormShowModal(QDialog* Form);

// Registers (Enable) or removes the command to start at login under Name.
void SetOnBootRun(const UnicodeString& Name, const UnicodeString& Command, bool Enable);
// True when the command stored under Name is exactly Command.
bool GetOnBootRun(const UnicodeString& Name, const UnicodeString& Command);

// The folder of the running executable, ending with a separator.
UnicodeString GetAppPath();

// Appends a record (time, source, message) to "debug_log.txt" in the program folder.
void WriteLog(const UnicodeString& Source, const UnicodeString& Message);

// --- Connectivity test ---

// True when a connection to the web address's server could be made. Blocks the calling thread
// for as long as the attempt takes (bounded on Linux); meant for a worker thread.
bool CheckNetPass(const UnicodeString& Address);
// The same test through the system's wide-character call where there is one.
bool CheckInternetConnection(const UnicodeString& Address);

// --- Popup gate ---

// True for the first call of the day. Keeps the date of the last call (the short date text)
// in the gate file beside the program, named after the program file plus "_ad.cfg", and
// rewrites it on every call. Raises Exception naming the file when it cannot be read or
// written.
bool PopupAdForm();

}  // namespace lum
