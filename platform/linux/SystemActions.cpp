// Linux: power actions through systemd-logind on the system bus, targets through the desktop.
// Never shell out to shutdown or systemctl: logind checks the caller's rights itself.

#include "platform/SystemActions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {
namespace {

SystemResult Succeeded() {
    return {true, QString()};
}

SystemResult Failed(const QString& reason) {
    return {false, reason};
}

SystemResult CallLogind(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::systemBus().call(call);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return Succeeded();
    }
    // logind (or the bus, when logind is missing) says why in the error's message.
    const QString reason =
        reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return Failed(reason);
}

// Started with posix_spawn, which does not copy the program's memory as fork does: the
// program starts within a millisecond or two of the alarm's second. It runs in a session of
// its own; a thread of ours waits for its end, so it never lingers as a zombie.
SystemResult StartProgram(const QFileInfo& program, const QString& parameters,
                          const QString& directory) {
    const QByteArray path = QFile::encodeName(program.absoluteFilePath());
    std::vector<QByteArray> arguments{path};
    for (const QString& argument : QProcess::splitCommand(parameters)) {
        arguments.push_back(QFile::encodeName(argument));
    }
    std::vector<char*> argv;
    for (QByteArray& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // No blocked signals, and SIGPIPE back to its default, as a program started from a shell.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(directory);
    if (!directory.isEmpty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    }
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(),
                                    environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        return Failed(QStringLiteral("无法启动“%1”：%2")
                          .arg(program.absoluteFilePath(),
                               QString::fromLocal8Bit(std::strerror(error))));
    }
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return Succeeded();
}

}  // namespace

SystemResult RequestPower(PowerAction action, bool force) {
    // The force flag has no counterpart: logind's non-interactive calls do not wait for
    // other programs, and "interactive" false keeps polkit from asking for a password.
    Q_UNUSED(force);
    switch (action) {
        case PowerAction::PowerOff:
            return CallLogind(QStringLiteral("PowerOff"), {false});
        case PowerAction::Restart:
            return CallLogind(QStringLiteral("Reboot"), {false});
        case PowerAction::LogOff:
            break;
    }
    // Log-off ends the caller's own session; "auto" lets logind find it from our credentials.
    QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (session.isEmpty()) {
        session = QStringLiteral("auto");
    }
    return CallLogind(QStringLiteral("TerminateSession"), {session});
}

SystemResult OpenTarget(const QString& file, const QString& parameters, const QString& directory) {
    if (file.trimmed().isEmpty()) {
        return Failed(QStringLiteral("要打开的目标“%1”是空的").arg(file));
    }
    const QFileInfo info(file);
    if (info.isFile() && info.isExecutable()) {
        return StartProgram(info, parameters, directory);
    }
    QUrl url;
    if (info.exists()) {
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    } else if (file.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
        url = QUrl(QStringLiteral("http://") + file);  // as typed into a browser
    } else {
        url = QUrl(file, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty()) {
            return Failed(QStringLiteral("找不到“%1”：它既不是现有的文件，也不是网址").arg(file));
        }
    }
    if (QDesktopServices::openUrl(url)) {
        return Succeeded();
    }
    return Failed(QStringLiteral("没有可以打开“%1”的程序").arg(file));
}

}  // namespace platform
