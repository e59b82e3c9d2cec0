// Linux: power actions through systemd-logind on the system bus, targets through the desktop.
// Never shell out to shutdown or systemctl: logind checks the caller's rights itself.

#include "platform/SystemActions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {
namespace {

constexpr unsigned int ExitShutdown = 0x1;
constexpr unsigned int ExitReboot = 0x2;
constexpr unsigned int ExitPowerOff = 0x8;

// Result codes in the manner of the Windows shell: above 32 is success.
constexpr int ShellFileNotFound = 2;
constexpr int ShellNoAssociation = 31;
constexpr int ShellSucceeded = 42;

bool CallLogind(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::systemBus().call(call);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

bool RequestShutdown(unsigned int flags) {
    // The force flag has no counterpart: logind's non-interactive calls do not wait for
    // other programs, and "interactive" false keeps polkit from asking for a password.
    if (flags & (ExitPowerOff | ExitShutdown)) {
        return CallLogind(QStringLiteral("PowerOff"), {false});
    }
    if (flags & ExitReboot) {
        return CallLogind(QStringLiteral("Reboot"), {false});
    }
    // Log-off ends the caller's own session; "auto" lets logind find it from our credentials.
    QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (session.isEmpty()) {
        session = QStringLiteral("auto");
    }
    return CallLogind(QStringLiteral("TerminateSession"), {session});
}

int OpenWithShell(const QString& file, const QString& parameters, const QString& directory) {
    if (file.trimmed().isEmpty()) {
        return ShellFileNotFound;
    }
    const QFileInfo info(file);
    if (info.isFile() && info.isExecutable()) {
        const bool started = QProcess::startDetached(info.absoluteFilePath(),
                                                     QProcess::splitCommand(parameters), directory);
        return started ? ShellSucceeded : ShellFileNotFound;
    }
    QUrl url;
    if (info.exists()) {
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    } else if (file.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
        url = QUrl(QStringLiteral("http://") + file);  // as typed into a browser
    } else {
        url = QUrl(file, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty()) {
            return ShellFileNotFound;
        }
    }
    return QDesktopServices::openUrl(url) ? ShellSucceeded : ShellNoAssociation;
}

}  // namespace platform
