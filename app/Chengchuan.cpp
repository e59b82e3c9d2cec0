// Program entry: the command-line verbs without any window, or the application object, the
// look, the main window, and the choice between a normal start and the hidden start in the
// tray.

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "alarm/AlarmDataFile.h"
#include "app/CommandLine.h"
#include "app/CommandLineOptions.h"
#include "app/ErrorDisplay.h"
#include "app/HiddenStart.h"
#include "app/Itssys.h"
#include "app/MainFormFM.h"
#include "app/SingleInstance.h"
#include "app/SkinCtrlDM.h"
#include "lum/LumThread.h"
#include "platform/StartupInfo.h"

namespace {

int RunProgram(QApplication& application, bool startHidden, TSingleInstance& instance) {
    TMainForm MainForm;
    QObject::connect(&instance, &TSingleInstance::ShowRequested, &MainForm,
                     &TMainForm::trycn1Click);
    QObject::connect(&MainForm, &TMainForm::TerminateRequested, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    if (startHidden) {
        MainForm.StartHidden();
    } else {
        MainForm.show();
    }
    return QApplication::exec();
}

// A connectivity probe or a download may still be under way at exit: give it up to 6 s to
// end (downloads stop at once when their window is gone). A probe that is still waiting for
// the system's connection test after that is abandoned: its thread holds no Qt object, posts
// nothing once the main window is gone, and ends with the process.
void WaitForBackgroundThreads() {
    TLumThread::WaitForAll(6000);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The verbs must work where there is no display (ssh, cron): they never reach the GUI.
    if (IsCommandLineInvocation(argc, argv)) {
        return RunCommandLineProgram(argc, argv);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chengchuan-timer"));
    // Desktops match the windows to the installed menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.chengchuan.Timer"));
    // Only Exit ends the program: closing the window, or the last box, leaves it in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    const platform::StartupInfo startup = platform::CurrentStartupInfo();
    const bool startHidden = IsHiddenStart(startup.ArgumentText, startup.ShowCommand);
    // A second program would fire every alarm twice: hand over to the running one and end.
    TSingleInstance instance(AlarmFilePath());
    if (!instance.Claim(!startHidden)) {
        return 0;
    }
    ProductConstants();  // built, and a bad site address reported, before any window exists
    TSkinCtrlModule SkinCtrlModule(application);

    // An error that ends the program (the alarm file does not read at start) is shown first.
    int exitCode = 1;
    RunShowingErrors([&] {
        exitCode = RunProgram(application, startHidden, instance);
        WaitForBackgroundThreads();
    });
    return exitCode;
}
