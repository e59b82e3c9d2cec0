/*
 * Implements the library's free functions, mostly by delegating to the system backend. The main
 * form is held in a function-local QPointer, which becomes null when that widget is destroyed, and
 * every box falls back to it as owner. WriteLog builds one record from a single clock reading,
 * formats the time with the locale's long format minus its zone field, and appends the record in
 * the system code page.
 */
#include "lum/Lumbase.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/Connectivity.h"
#include "platform/DateTimeText.h"
#include "platform/ProgramLocation.h"
#include "platform/SystemBackend.h"

namespace lum {
namespace {

QPointer<QWidget>& MainFormPointer() {
    static QPointer<QWidget> form;
    return form;
}

QWidget* OwnerOrMainForm(QWidget* owner) {
    // Null when no main form was set or it has since been destroyed, so the box then has no owner.
    return owner ? owner : MainForm();
}

// The system locale's long time format without its time-zone field ("t"), which a time of day
// in the user's regional settings does not carry.
QString LongTimeFormat() {
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString withoutZone;
    bool quoted = false;
    for (const QChar c : format) {
        // The toggle comes before the test, so both quote marks are kept and a t between them
        // stays as literal text. Example: h:mm:ss AP t becomes h:mm:ss AP plus a trailing space,
        // which trimmed removes; a t in the middle leaves two spaces, which the replace folds into
        // one.
        quoted ^= c == u'\'';
        if (quoted || c != u't') {
            withoutZone += c;
        }
    }
    return withoutZone.trimmed().replace(QStringLiteral("  "), QStringLiteral(" "));
}

}  // namespace

void SetMainForm(QWidget* form) {
    MainFormPointer() = form;
}

QWidget* MainForm() {
    return MainFormPointer().data();
}

void HintBox(const UnicodeString& Text, const UnicodeString& Caption, QWidget* Owner) {
    platform::Backend().ShowBox(platform::BoxKind::Hint, Text, Caption, OwnerOrMainForm(Owner));
}

bool AskBox(const UnicodeString& Text, const UnicodeString& Caption, QWidget* Owner) {
    return platform::Backend().ShowBox(platform::BoxKind::Ask, Text, Caption,
                                       OwnerOrMainForm(Owner));
}

bool ReminderBox(const UnicodeString& Text, const UnicodeString& Details,
                 const UnicodeString& Caption, QWidget* Owner) {
    return platform::Backend().ShowReminder(Text, Details, Caption, OwnerOrMainForm(Owner));
}

bool WarnBox(const UnicodeString& Text, const UnicodeString& Caption, QWidget* Owner) {
    return platform::Backend().ShowBox(platform::BoxKind::Warn, Text, Caption,
                                       OwnerOrMainForm(Owner));
}

void ErrorBox(const UnicodeString& Text, const UnicodeString& Caption, QWidget* Owner) {
    platform::Backend().ShowBox(platform::BoxKind::Error, Text, Caption, OwnerOrMainForm(Owner));
}

bool Shutdown(unsigned int Flags) {
    // Power-off wins over restart, restart over log-off, as ExitWindowsEx reads the word.
    platform::PowerAction action = platform::PowerAction::LogOff;
    if (Flags & (EWX_POWEROFF | EWX_SHUTDOWN)) {
        action = platform::PowerAction::PowerOff;
    } else if (Flags & EWX_REBOOT) {
        action = platform::PowerAction::Restart;
    }
    // Example: Flags 6 (EWX_REBOOT | EWX_FORCE) asks for a forced restart, and 9 (EWX_POWEROFF |
    // EWX_SHUTDOWN) asks for a power-off without force.
    return platform::Backend().RequestPower(action, (Flags & EWX_FORCE) != 0).Succeeded;
}

int ShellOpen(const UnicodeString& FileName, const UnicodeString& Parameters,
              const UnicodeString& Directory) {
    const platform::SystemResult opened =
        platform::Backend().OpenTarget(FileName, Parameters, Directory);
    return opened.Succeeded ? ShellOpenSucceeded : ShellOpenFailed;
}

void FormShowModal(QDialog* Form) {
    // The dialog is owned from here, so the caller must hand over a heap-allocated dialog and not
    // use it after the call.
    const std::unique_ptr<QDialog> owned(Form);
    owned->exec();
}

void SetOnBootRun(const UnicodeString& Name, const UnicodeString& Command, bool Enable) {
    if (Enable) {
        platform::Backend().WriteRunEntry(Name, Command);
    } else {
        platform::Backend().DeleteRunEntry(Name);
    }
}

bool GetOnBootRun(const UnicodeString& Name, const UnicodeString& Command) {
    const std::optional<QString> stored = platform::Backend().ReadRunEntry(Name);
    // A missing entry compares as empty text, so with an empty Command it counts as registered.
    return stored.value_or(QString()) == Command;
}

UnicodeString GetAppPath() {
    const QString folder = QFileInfo(platform::ExecutableFilePath()).absolutePath();
    return QDir::toNativeSeparators(folder) + QDir::separator();
}

void WriteLog(const UnicodeString& Source, const UnicodeString& Message) {
    // The time of day is read first and the date after it, both from the one clock.
    const QDateTime now = platform::Backend().CurrentDateTime();
    const QString time = QLocale::system().toString(now.time(), LongTimeFormat());
    const QString date = DateToStr(TDateTime::FromQDateTime(now));
    // Each record starts with a blank line and then holds time: date and time, from: source, and
    // message: text, each line ended by CR LF.
    const QString record = QStringLiteral("\r\ntime: %1 %2\r\nfrom: %3\r\nmessage: %4\r\n")
                               .arg(date, time, Source, Message);
    QFile file(GetAppPath() + QStringLiteral("debug_log.txt"));
    // The file is opened for each record in append mode and is closed when file goes out of scope.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(ToAnsi(record));  // a log that cannot be written loses the record silently
    }
}

// --- Connectivity test ---

bool CheckNetPass(const UnicodeString& Address) {
    return platform::CheckNetPass(Address);
}

bool CheckInternetConnection(const UnicodeString& Address) {
    return platform::CheckInternetConnection(Address);
}

}  // namespace lum
