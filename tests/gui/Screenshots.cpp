// Makes the documentation's screenshots from the real forms: the main window with a few
// alarms, the editor, the options and the about dialog, the reminder box, the countdown
// before a power-off, the notice of a missed alarm and its window, the tray menu. The clock and the start-at-login
// store are the fake ones, so the pictures come out the same on every run.
//
//     chengchuan-screenshots OUTPUT_FOLDER

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "AlarmFixtures.h"
#include "FakeBackend.h"
#include "app/AboutFormFM.h"
#include "app/EditAlarmFormFM.h"
#include "app/Itssys.h"
#include "alarm/LastCheckedStore.h"
#include "app/MainFormFM.h"
#include "app/MissedAlarmsForm.h"
#include "app/OptionFormFM.h"
#include "app/PowerCountdownForm.h"
#include "app/ProgramOptions.h"
#include "alarm/ReminderDetails.h"
#include "app/SkinCtrlDM.h"
#include "lum/Lumbase.h"
#include "platform/DateTimeText.h"
#include "platform/DesktopBackend.h"

using namespace testsupport;

namespace {

bool Save(QWidget* widget, const QString& path) {
    const bool saved = widget->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// Saves the next modal dialog once it has been painted, then closes it.
void SaveNextDialog(const QString& path, bool& saved) {
    QTimer::singleShot(400, [path, &saved] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            saved = Save(dialog, path);
            dialog->close();
        }
    });
}

void WriteSampleAlarms(const QString& path) {
    TAlarmData meeting = MakeAlarm("2026/12/14", "09:30:00", actNone, true, true, "周会");
    TAlarmData report = MakeAlarm("2026/12/15", "17:45:00", actOpenFile, false, true, "周报");
    report.Path = "/home/user/周报.odt";
    TAlarmData site = MakeAlarm("2026/12/20", "08:00:00", actOpenAddress, true, false, "");
    site.Path = "https://chengchuan.example/";
    TAlarmData night = MakeAlarm("2026/12/31", "23:30:00", actPowerOff, true, true, "该休息了");
    TAlarmData done = MakeAlarm("2026/12/10", "07:00:00", actNone, false, true, "起床");
    done.Enabled = false;
    // Due while the program was not running: told at start.
    const TAlarmData bill = MakeAlarm("2026/12/12", "09:00:00", actNone, false, true, "交电费");
    QStringList elements;
    for (const TAlarmData& alarm : {meeting, report, site, night, done, bill}) {
        elements << AlarmElement(alarm);
    }
    WriteFile(path, AlarmFileBytes(elements));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: chengchuan-screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(output.path());
    platform::SetShortDateFormat(QStringLiteral("yyyy/M/d"));
    ScopedFakeBackend fake;
    fake->Now = QDateTime(QDate(2026, 12, 12), QTime(10, 24, 36));
    TSkinCtrlModule skin(application);

    QTemporaryDir folder;
    TMainFormSettings settings;
    settings.AlarmFileName = folder.filePath(QStringLiteral("AlarmData.xml"));
    settings.TrayAvailable = [] { return false; };
    settings.StateFolder = folder.filePath(QStringLiteral("state"));
    TLastCheckedStore(settings.AlarmFileName, settings.StateFolder)
        .Write(fake->Now.addSecs(-2 * 3600));
    WriteSampleAlarms(settings.AlarmFileName);
    TMainForm mainForm(settings);
    mainForm.show();
    QApplication::processEvents();
    bool ok = Save(&mainForm, output.filePath(QStringLiteral("main-window.png")));

    // The first pass told the alarm missed while no program ran.
    const QList<QMessageBox*> notices = mainForm.findChildren<QMessageBox*>();
    ok = ok && !notices.isEmpty() &&
         Save(notices.constFirst(), output.filePath(QStringLiteral("missed-notice.png")));
    for (QMessageBox* notice : notices) {
        notice->close();
    }
    auto* missed = mainForm.findChild<TMissedAlarmsForm*>();
    missed->ShowIfPending();
    QApplication::processEvents();
    ok = ok && Save(missed, output.filePath(QStringLiteral("missed-alarms.png")));
    missed->close();

    auto* trayMenu = mainForm.findChild<QMenu*>(QStringLiteral("pmTray"));
    trayMenu->popup(mainForm.geometry().center());
    QApplication::processEvents();
    ok = ok && Save(trayMenu, output.filePath(QStringLiteral("tray-menu.png")));
    trayMenu->close();

    bool saved = false;
    TEditAlarmForm editor(&mainForm);
    TAlarmData record;
    SaveNextDialog(output.filePath(QStringLiteral("alarm-editor.png")), saved);
    editor.AddAlarm(&record);
    ok = ok && saved;

    saved = false;
    SaveNextDialog(output.filePath(QStringLiteral("options.png")), saved);
    const QString optionsFile = OptionsFilePath(settings.AlarmFileName);
    WriteFile(optionsFile, "[Options]\nPowerCountdown=30\n");
    lum::FormShowModal(new TOptionForm(
        &mainForm, QStringLiteral("/opt/chengchuan/chengchuan-timer"), optionsFile));
    ok = ok && saved;

    saved = false;
    SaveNextDialog(output.filePath(QStringLiteral("about.png")), saved);
    lum::FormShowModal(new TAboutForm(&mainForm));
    ok = ok && saved;

    // The real box, as an alarm with an action shows it.
    saved = false;
    TAlarmData shutdown = MakeAlarm("2026/12/12", "23:00:00", actPowerOff, true, true, "该关机了");
    platform::DesktopBackend desktop;
    SaveNextDialog(output.filePath(QStringLiteral("reminder-box.png")), saved);
    desktop.ShowReminder(shutdown.HintText, ReminderDetails(shutdown), ApplicationTitle(),
                         &mainForm);
    ok = ok && saved;

    // The countdown of an alarm that powers off without a reminder, some seconds in.
    TPowerCountdownForm* countdown = TPowerCountdownForm::Open(
        MakeAlarm("2026/12/12", "23:30:00", actPowerOff), 30, [](bool) {});
    for (int second = 0; second < 5; ++second) {
        countdown->Tick();
    }
    QApplication::processEvents();
    ok = ok && Save(countdown, output.filePath(QStringLiteral("power-countdown.png")));
    delete countdown;
    return ok ? 0 : 1;
}
