// The Windows program's console twin, chengchuan-timer.com, installed beside
// chengchuan-timer.exe. A command typed as "chengchuan-timer" in cmd.exe or PowerShell finds
// the .com first (PATHEXT lists it before .exe): the verbs then print to the console they
// were typed in, and the shell waits for their exit status, which a windowed program gives
// neither. A start without verbs is handed to the windowed program.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/CommandLineOptions.h"

int main(int argc, char* argv[]) {
    if (IsCommandLineInvocation(argc, argv)) {
        return RunCommandLineProgram(argc, argv);
    }
    const QCoreApplication application(argc, argv);
    const QString windowed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/chengchuan-timer.exe");
    if (!QProcess::startDetached(windowed, QCoreApplication::arguments().mid(1))) {
        std::fputs(QStringLiteral("chengchuan-timer：无法启动 %1\n")
                       .arg(QDir::toNativeSeparators(windowed))
                       .toUtf8()
                       .constData(),
                   stderr);
        return 1;
    }
    return 0;
}
