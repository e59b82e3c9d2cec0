// Program entry: the application object, the look, the main window, and the choice between
// a normal start and the hidden start in the tray.

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "alarm/AlarmDataFile.h"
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

// A connectivity probe or a download may still be under way at exit: let it end (each is
// bounded by its time-outs) before the application object and Qt's globals go away.
void WaitForBackgroundThreads() {
    const QDeadlineTimer deadline(6000);
    while (TLumThread::RunningCount() > 0 && !deadline.hasExpired()) {
        QThread::msleep(10);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chengchuan-timer"));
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

    try {
        const int exitCode = RunProgram(application, startHidden, instance);
        WaitForBackgroundThreads();
        return exitCode;
    } catch (const Exception& error) {
        ShowError(error.Message);
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    }
    return 1;
}
