// The main window's life: the first check, the checker tick, the close rule, the hidden start
// and the tray icon.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QFile>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "alarm/LastCheckedStore.h"
#include "app/CheckerClock.h"

#include "AlarmFixtures.h"
#include "GuiTestSupport.h"
#include "lum/Lumbase.h"

using namespace guitest;
using testsupport::MakeAlarm;

namespace {

// The fake clock reads 2026-12-12 12:30:00.
TAlarmData DueNow(short action = actOpenFile, bool hint = false) {
    // Due exactly at the fake clock's moment; the hint text and path let checks tell which alarm
    // fired.
    TAlarmData alarm = MakeAlarm("2026/12/12", "12:30:00", action, true, hint, "到点了");
    alarm.Path = "/tmp/script.sh";
    return alarm;
}

void Tick(TMainForm& form) {
    // Runs the checker's timeout at once, as the event loop would when the timer fires.
    QMetaObject::invokeMethod(Child<QTimer>(&form, "tmrGetTime"), "timeout", Qt::DirectConnection);
}

TEST(MainWindow, HasItsTitleSizeAndButtons) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm();
    EXPECT_EQ(form->windowTitle(), "澄川定时器");
    EXPECT_EQ(form->size(), QSize(532, 323));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    const std::pair<const char*, const char*> buttons[] = {
        {"btnAbout", "关于"}, {"btnOption", "选项"}, {"btnExit", "退出"},
        {"btnAdd", "添加"},   {"btnEdit", "编辑"},   {"btnRemove", "删除"}};
    for (const auto& [name, text] : buttons) {
        EXPECT_EQ(Child<QAbstractButton>(form.get(), name)->text(), text);
        EXPECT_EQ(Child<QAbstractButton>(form.get(), name)->size(), QSize(66, 25));
    }
    EXPECT_EQ(Child<QWidget>(form.get(), "bsSkinPanel2")->geometry(), QRect(0, 0, 532, 76));
    EXPECT_EQ(Child<QWidget>(form.get(), "btnAdd")->nextInFocusChain()->objectName(), "btnEdit");
}

// Construction only fills the list and starts the watcher; the first pass comes from the
// event loop, once the program has connected the hand-over and shown the window.
TEST(MainWindow, TheFirstPassRunsFromTheEventLoopWithItsReminderWithoutOwner) {
    MainFormFixture fixture;
    WriteAlarms(fixture.FilePath, {DueNow(actOpenFile, true)});
    // Cleared so the check at the end shows that the constructor registers the window.
    lum::SetMainForm(nullptr);
    TMainFormSettings settings;
    settings.AlarmFileName = fixture.FilePath;
    settings.StateFolder = fixture.Folder.filePath("state");
    settings.TrayAvailable = [] { return false; };
    settings.FiringsAside = false;
    // Built directly, not through MakeForm, so no pass is run by hand.
    TMainForm form(std::move(settings));
    // No reminder yet right after construction: the pass waits for the event loop.
    EXPECT_TRUE(fixture.Fake->Boxes.empty());
    EXPECT_EQ(ListRows(form).size(), 1u);
    // QTRY runs the event loop for up to 2000 ms, letting the first pass fire the due alarm and
    // show its reminder with no owner window.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.Fake->Boxes.size(), size_t(1), 2000);
    EXPECT_EQ(fixture.Fake->Boxes[0].Text, "到点了");
    EXPECT_EQ(fixture.Fake->Boxes[0].Owner, nullptr);
    ASSERT_EQ(fixture.Fake->Opens.size(), 1u);
    EXPECT_EQ(fixture.Fake->Opens[0].File, "/tmp/script.sh");
    // Fired and removed from the file, and the list follows.
    EXPECT_TRUE(ReadAlarms(fixture.FilePath).empty());
    EXPECT_TRUE(ListRows(form).empty());
    EXPECT_EQ(lum::MainForm(), &form);
}

struct WhileNotRunningCase {
    const char* Name;
    std::optional<QDateTime> LastRun;  // none: a first start
    QStringList Told;                  // alarms' times named in the notice
};

// Alarms that came due since the last run (on a first start, in the last day) are told in
// one notice at start, and neither fired nor changed.
TEST(MainWindow, AtStartAlarmsDueWhileNoProgramRanAreToldNotFired) {
    const QDate today(2026, 12, 12);
    // The clock reads 2026/12/12 12:30:00. After a 12:00 last run, only 12:10 is told: 11:00 and
    // the previous day's alarms are older, the 12:20 one is off and 12:40 is not due. On a first
    // start the window reaches back one day, so 12:30:01 the day before is in and 12:29:59 is out.
    const WhileNotRunningCase cases[] = {
        {"since the last run", QDateTime(today, QTime(12, 0)), {"2026/12/12 12:10:00"}},
        {"first start: the last day",
         std::nullopt,
         {"2026/12/12 11:00:00", "2026/12/12 12:10:00", "2026/12/11 12:30:01"}},
    };
    for (const WhileNotRunningCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MainFormFixture fixture;
        const QString state = fixture.Folder.filePath("state");
        if (c.LastRun) {
            // Only the first case stores a last run; with none stored, the start counts as the
            // first.
            TLastCheckedStore(fixture.FilePath, state).Write(*c.LastRun);
        }
        TAlarmData off = MakeAlarm("2026/12/12", "12:20:00");
        off.Enabled = false;
        const std::vector<TAlarmData> alarms = {
            MakeAlarm("2026/12/12", "11:00:00"), MakeAlarm("2026/12/12", "12:10:00"), off,
            MakeAlarm("2026/12/11", "12:30:01"), MakeAlarm("2026/12/11", "12:29:59"),
            MakeAlarm("2026/12/12", "12:40:00")};
        WriteAlarms(fixture.FilePath, alarms);
        const auto form = fixture.MakeForm();
        EXPECT_TRUE(fixture.Fake->Opens.empty());
        // One notice only, a message box child of the window, however many alarms it names.
        const QList<QMessageBox*> notices = form->findChildren<QMessageBox*>();
        ASSERT_EQ(notices.size(), 1);
        const QString text = notices[0]->text();
        EXPECT_TRUE(text.contains(QStringLiteral("未运行"))) << text.toStdString();
        QStringList told;
        for (const TAlarmData& alarm : alarms) {
            // A date and time count as named with one or two spaces between them; told keeps the
            // order of alarms, not that of the notice.
            if (text.contains(alarm.Date + "  " + alarm.Time) ||
                text.contains(alarm.Date + " " + alarm.Time)) {
                told << alarm.Date + " " + alarm.Time;
            }
        }
        EXPECT_EQ(told, c.Told) << text.toStdString();
        EXPECT_EQ(ReadAlarms(fixture.FilePath), alarms);
        // The start records the clock's moment as the last checked one.
        EXPECT_EQ(TLastCheckedStore(fixture.FilePath, state).Read(), fixture.Fake->Now);
    }
}

TEST(MainWindow, ATickCarriesOutDueAlarmsOnceAndRefreshesTheList) {
    MainFormFixture fixture;
    // Ten seconds early, so the pass MakeForm runs leaves the alarm due later.
    fixture.Fake->Now = fixture.Fake->Now.addSecs(-10);
    TAlarmData kept = DueNow();
    // Kept rather than removed, so the firing shows as the alarm switched off.
    kept.AutoRemove = false;
    WriteAlarms(fixture.FilePath, {kept, MakeAlarm("2027/1/1", "00:00:00")});
    const auto form = fixture.MakeForm();
    EXPECT_EQ(ListRows(*form)[0][1], "是");

    fixture.Fake->Now = fixture.Fake->Now.addSecs(10);
    Tick(*form);
    // A second tick in the same second does not fire it again.
    Tick(*form);
    EXPECT_EQ(fixture.Fake->Opens.size(), 1u);
    // Column 1 now shows the alarm as off, in the list and in the file.
    EXPECT_EQ(ListRows(*form)[0][1], "否");
    EXPECT_FALSE(ReadAlarms(fixture.FilePath)[0].Enabled);
}

TEST(MainWindow, NoCheckStartsWhileAReminderIsOpen) {
    MainFormFixture fixture;
    fixture.Fake->Now = fixture.Fake->Now.addSecs(-10);
    TAlarmData second = DueNow(actNone, true);
    second.Time = "12:30:01";
    // Two alarms with reminders, one second apart; actNone so that only boxes show.
    WriteAlarms(fixture.FilePath, {DueNow(actNone, true), second});
    const auto form = fixture.MakeForm();
    fixture.Fake->Now = fixture.Fake->Now.addSecs(10);
    int boxesWhileOpen = -1;
    fixture.Fake->WhileBoxOpen = [&](const testsupport::FakeBackend::Box&) {
        // Only for the first box: move into the second alarm's second and tick twice while the
        // reminder is open.
        if (boxesWhileOpen < 0) {
            fixture.Fake->Now = fixture.Fake->Now.addSecs(1);  // the other alarm is due now
            Tick(*form);
            Tick(*form);
            boxesWhileOpen = int(fixture.Fake->Boxes.size());
        }
    };
    Tick(*form);
    // Still one box: the ticks made while a reminder was open started no check.
    EXPECT_EQ(boxesWhileOpen, 1);
    fixture.Fake->WhileBoxOpen = nullptr;
    Tick(*form);
    // The next tick, with no box open, shows the second reminder, and both alarms are then gone
    // from the file.
    EXPECT_EQ(fixture.Fake->Boxes.size(), 2u);
    EXPECT_TRUE(ReadAlarms(fixture.FilePath).empty());
}

TEST(MainWindow, TheCheckerTimerSleepsUntilTheNextDueAlarmOrMinute) {
    MainFormFixture fixture;
    fixture.Fake->Now = fixture.Fake->Now.addMSecs(-10'500);  // 12:29:49.500
    WriteAlarms(fixture.FilePath, {DueNow()});
    const auto form = fixture.MakeForm();
    QTimer* timer = Child<QTimer>(form.get(), "tmrGetTime");
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    // First to 50 ms before 12:30:00, then the short rest to a few milliseconds into it.
    EXPECT_EQ(timer->interval(), 10'452);
    fixture.Fake->Now = fixture.Fake->Now.addMSecs(10'450);
    Tick(*form);
    EXPECT_TRUE(fixture.Fake->Opens.empty());
    // After 10'450 ms the clock is 50 ms short, under the approach threshold, so the rest is 50
    // plus 2.
    EXPECT_EQ(timer->interval(), 52);

    fixture.Fake->Now = fixture.Fake->Now.addMSecs(50);
    Tick(*form);
    EXPECT_EQ(fixture.Fake->Opens.size(), 1u);
    EXPECT_EQ(timer->interval(), 60'002);  // nothing due: the tray hint's next minute
}

// Another writer's change reloads the list after the due second began and before its pass:
// the new plan still includes that second, so the alarm fires in it rather than being
// reported as missed.
TEST(MainWindow, AReloadInsideTheDueSecondBeforeItsPassChecksItAtOnce) {
    MainFormFixture fixture;
    // One second early, so the tick at 12:29:59 finds nothing due.
    fixture.Fake->Now = fixture.Fake->Now.addSecs(-1);  // 12:29:59
    WriteAlarms(fixture.FilePath, {DueNow()});
    const auto form = fixture.MakeForm();
    Tick(*form);
    fixture.Fake->Now = fixture.Fake->Now.addMSecs(1'010);  // 12:30:00.010, no pass yet
    WriteAlarms(fixture.FilePath, {DueNow(), MakeAlarm("2027/1/1", "00:00:00")});
    form->RefreshList();
    // The reload happened 10 ms into the due second before any pass for it, so the timer is set to
    // wake at once.
    EXPECT_EQ(Child<QTimer>(form.get(), "tmrGetTime")->interval(), 0);
    Tick(*form);
    ASSERT_EQ(fixture.Fake->Opens.size(), 1u);
    EXPECT_EQ(ReadAlarms(fixture.FilePath).size(), 1u);  // it fired and was removed
    EXPECT_TRUE(form->findChildren<QMessageBox*>().isEmpty());
}

struct WakeCase {
    const char* Name;
    QTime Now;
    std::optional<QTime> NextDue;
    bool Retrying;
    qint64 Sleep;
};

TEST(CheckerClock, WakesAtTheNextDueSecondTheNextMinuteOrToRetry) {
    const QDate day(2026, 12, 12);
    // With nothing due, the sleep is the time to the next whole minute plus 2 ms. A due second in
    // that minute 100 ms or more away is approached to 50 ms before it, plus 2, so 10'500 gives
    // 10'452. Closer, it is the gap plus 2, so 97 ms gives 99. A due second already begun gives 0,
    // and retrying caps the sleep at 1000 ms.
    const WakeCase cases[] = {
        {"nothing due", QTime(12, 30, 0, 0), std::nullopt, false, 60'002},
        {"nothing due, late in the minute", QTime(12, 30, 59, 900), std::nullopt, false, 102},
        {"due in ten seconds: approached", QTime(12, 30, 0, 500), QTime(12, 30, 11), false, 10'452},
        {"due in 99 ms", QTime(12, 30, 0, 903), QTime(12, 30, 1), false, 99},
        {"due in 100 ms: approached", QTime(12, 30, 0, 900), QTime(12, 30, 1), false, 52},
        {"due next second", QTime(12, 30, 0, 999), QTime(12, 30, 1), false, 3},
        {"due after the minute", QTime(12, 30, 0), QTime(12, 45, 0), false, 60'002},
        {"due in this second, not yet checked", QTime(12, 30, 0, 10), QTime(12, 30, 0), false, 0},
        {"due a second ago, not yet checked", QTime(12, 30, 1, 10), QTime(12, 30, 0), false, 0},
        {"retrying a reload", QTime(12, 30, 0), QTime(12, 30, 30), true, 1000},
        {"retrying, due sooner: approached", QTime(12, 30, 0, 600), QTime(12, 30, 1), true, 352},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<QDateTime> due =
            c.NextDue ? std::optional<QDateTime>(QDateTime(day, *c.NextDue)) : std::nullopt;
        EXPECT_EQ(MSecsToNextWake(QDateTime(day, c.Now), due, c.Retrying), c.Sleep);
    }
}

TEST(MainWindow, AlarmsMissedWhileAReminderWasOpenAreReportedWithoutBlocking) {
    MainFormFixture fixture;
    fixture.Fake->Now = fixture.Fake->Now.addSecs(-10);
    TAlarmData during = DueNow();
    // Due five seconds after the first alarm, inside the 30 s that the first reminder stays open.
    during.Time = "12:30:05";
    during.Path = "/tmp/during.sh";
    WriteAlarms(fixture.FilePath, {DueNow(actNone, true), during});
    const auto form = fixture.MakeForm();
    fixture.Fake->Now = fixture.Fake->Now.addSecs(10);
    // The clock jumps 30 s while the first reminder is open, past the second alarm's 12:30:05.
    fixture.Fake->WhileBoxOpen = [&](const testsupport::FakeBackend::Box&) {
        fixture.Fake->Now = fixture.Fake->Now.addSecs(30);
    };
    Tick(*form);
    fixture.Fake->WhileBoxOpen = nullptr;
    // The pass ran into later seconds: the checker wakes at once to look at them.
    EXPECT_EQ(Child<QTimer>(form.get(), "tmrGetTime")->interval(), 0);
    Tick(*form);

    // The missed alarm is not run: no file is opened.
    EXPECT_TRUE(fixture.Fake->Opens.empty());
    QMessageBox* notice = nullptr;
    for (QMessageBox* box : form->findChildren<QMessageBox*>()) {
        if (box->text().contains("12:30:05")) {
            notice = box;
        }
    }
    ASSERT_NE(notice, nullptr);
    // Named by its row as the list now shows it: the first alarm was removed when it fired.
    EXPECT_TRUE(notice->text().contains("第 1 行")) << notice->text().toStdString();
    // Non-modal, so the notice does not hold up the checker.
    EXPECT_EQ(notice->windowModality(), Qt::NonModal);
    // Left enabled in the file, now at index 0.
    EXPECT_TRUE(ReadAlarms(fixture.FilePath)[0].Enabled);
    // Its row is greyed, with a tooltip that says why.
    const QAbstractItemModel* model = Child<QTreeView>(form.get(), "lvAlarmList")->model();
    EXPECT_EQ(model->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_FALSE(model->index(0, 2).data(Qt::ToolTipRole).toString().isEmpty());
}

TEST(MainWindow, AFailedReloadIsShownOnceAndRetriedUntilTheFileReads) {
    MainFormFixture fixture;
    fixture.Fake->Now = fixture.Fake->Now.addSecs(-10);
    WriteAlarms(fixture.FilePath, {DueNow()});
    const auto form = fixture.MakeForm();
    // Unclosed XML that the reload cannot read.
    testsupport::WriteFile(fixture.FilePath, "<Root><闹铃列表>");  // half written
    const auto failureNotices = [&form] {
        int count = 0;
        for (QMessageBox* box : form->findChildren<QMessageBox*>()) {
            count += box->text().contains("没有更新") ? 1 : 0;
        }
        return count;
    };
    // The failed reload shows one notice, found by its text, within 3000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(failureNotices(), 1, 3000);
    Tick(*form);
    Tick(*form);
    // Further ticks retry without adding notices.
    EXPECT_EQ(failureNotices(), 1);
    // The retry wakes every 1000 ms.
    EXPECT_EQ(Child<QTimer>(form.get(), "tmrGetTime")->interval(), 1000);

    // The file reads again: the next retry picks it up and its alarm fires on time.
    TAlarmData added = DueNow();
    added.Path = "/tmp/added.sh";
    WriteAlarms(fixture.FilePath, {added});
    // This retry reads the good file; the clock is still 10 s early, so nothing fires yet.
    Tick(*form);
    EXPECT_EQ(ListRows(*form).size(), 1u);
    fixture.Fake->Now = fixture.Fake->Now.addSecs(10);
    Tick(*form);
    ASSERT_EQ(fixture.Fake->Opens.size(), 1u);
    EXPECT_EQ(fixture.Fake->Opens[0].File, "/tmp/added.sh");
}

TEST(MainWindow, AnAlarmAddedByAnotherProgramShowsWithinASecond) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm();
    EXPECT_TRUE(ListRows(*form).empty());
    // Another program saves through a rename, which replaces the watched file.
    const QString written = fixture.FilePath + ".new";
    WriteAlarms(written, {DueNow()});
    // The watch must pick up a file that replaced the watched one.
    QFile::remove(fixture.FilePath);
    ASSERT_TRUE(QFile::rename(written, fixture.FilePath));
    // QTRY gives the watch 1000 ms to deliver the change.
    QTRY_COMPARE_WITH_TIMEOUT(ListRows(*form).size(), size_t(1), 1000);
    // And again: the watch follows the new file.
    WriteAlarms(written, {DueNow(), DueNow()});
    QFile::remove(fixture.FilePath);
    ASSERT_TRUE(QFile::rename(written, fixture.FilePath));
    QTRY_COMPARE_WITH_TIMEOUT(ListRows(*form).size(), size_t(2), 1000);
}

TEST(MainWindow, WhenTheSystemRefusesTheWatchTheFileIsComparedOnEveryWake) {
    MainFormFixture fixture;
    int refused = 0;
    TMainFormSettings settings;
    settings.FiringsAside = false;
    // Every watch request is refused, so no change notification comes.
    settings.WatchRequest = [&refused](QFileSystemWatcher&, const QString&) {
        ++refused;
        return false;
    };
    const auto form = fixture.MakeForm(std::move(settings));
    EXPECT_GT(refused, 0);
    WriteAlarms(fixture.FilePath, {DueNow(), DueNow()});
    QTest::qWait(300);  // no news comes from the system
    EXPECT_TRUE(ListRows(*form).empty());
    Tick(*form);  // the minute's wake, which has the file read aside
    QTRY_COMPARE_WITH_TIMEOUT(ListRows(*form).size(), size_t(2), 1000);
}

TEST(MainWindow, ADoubleClickBelowTheRowsOpensNothing) {
    MainFormFixture fixture;
    WriteAlarms(fixture.FilePath, {MakeAlarm("2027/1/1", "00:00:00")});
    const auto form = fixture.MakeForm();
    form->show();
    // A row is selected, so only the click position decides whether an edit opens.
    SelectRow(*form, 0);
    QWidget* viewport = Child<QTreeView>(form.get(), "lvAlarmList")->viewport();
    bool editorOpened = false;
    QTimer closer;
    // Every 20 ms this closes any modal that showed and records it, so an unexpected editor cannot
    // block the test.
    QObject::connect(&closer, &QTimer::timeout, [&editorOpened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            editorOpened = true;
            modal->close();
        }
    });
    closer.start(20);
    // Ten pixels in and five above the viewport's bottom, below the only row.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 5));
    QTest::qWait(100);
    EXPECT_FALSE(editorOpened);
}

struct CloseCase {
    const char* Name;
    bool Tray;
    bool Visible;
    bool Minimized;
};

TEST(MainWindow, ClosingHidesToTheTrayOrMinimisesWithoutOne) {
    const CloseCase cases[] = {{"with a tray", true, false, false},
                               {"without a tray", false, true, true}};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MainFormFixture fixture;
        const auto form = fixture.MakeForm(c.Tray);
        form->show();
        // close returns false: the close is refused whether or not there is a tray.
        EXPECT_FALSE(form->close());
        EXPECT_EQ(form->isVisible(), c.Visible);
        EXPECT_EQ(form->isMinimized(), c.Minimized);
        // The program goes on: alarms still fire.
        WriteAlarms(fixture.FilePath, {DueNow()});
        form->RefreshList();
        Tick(*form);
        // After the close, the checker still fires the alarm added meanwhile.
        EXPECT_EQ(fixture.Fake->Opens.size(), 1u);
    }
}

TEST(MainWindow, MinimisingSendsTheWindowToTheTray) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm(true);
    form->show();
    form->showMinimized();
    // qWaitFor, because the hide may follow the minimise only after events are processed.
    EXPECT_TRUE(QTest::qWaitFor([&form] { return !form->isVisible(); }, 2000));
}

TEST(MainWindow, HiddenStartShowsOnlyTheTrayUntilTheFirstClick) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm(true);
    form->StartHidden();
    EXPECT_FALSE(form->isVisible());
    // The tag is 1 while the start is hidden and 0 once the tray icon has been clicked.
    EXPECT_EQ(form->ApplicationTag(), 1);
    EXPECT_TRUE(Child<QSystemTrayIcon>(form.get(), "trycn1")->icon().availableSizes().size() > 0);

    form->trycn1Click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    EXPECT_EQ(form->ApplicationTag(), 0);

    // A close now hides the window to the tray, and a click brings it back with the tag staying 0.
    form->close();
    EXPECT_FALSE(form->isVisible());
    form->trycn1Click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ApplicationTag(), 0);
}

TEST(MainWindow, HiddenStartWithoutATrayLeavesTheWindowMinimised) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm(false);
    form->StartHidden();
    // Without a tray, the hidden start minimises instead, leaving the window visible.
    EXPECT_TRUE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ApplicationTag(), 1);
}

TEST(MainWindow, TheTrayHintShowsTheDateAndTime) {
    MainFormFixture fixture;
    fixture.Fake->Now = QDateTime(QDate(2011, 6, 18), QTime(9, 5, 59));
    const auto form = fixture.MakeForm();
    form->trycn1MouseMove();
    // The date as yyyy-MM-dd and the time to the minute, so 09:05:59 shows as 09:05, with a second
    // line for the empty list.
    EXPECT_EQ(Child<QSystemTrayIcon>(form.get(), "trycn1")->toolTip(),
              "2011-06-18 09:05\n没有待执行的定时");
}

TEST(MainWindow, CheckerProblemsAreShownWithoutWaitingForAnAnswer) {
    MainFormFixture fixture;
    WriteAlarms(fixture.FilePath, {MakeAlarm("not a date", "12:30:00")});
    const auto form = fixture.MakeForm();
    QMessageBox* shown = nullptr;
    for (QMessageBox* box : form->findChildren<QMessageBox*>()) {
        // Looks for a visible box whose text quotes the unreadable date.
        if (box->isVisible() && box->text().contains("not a date")) {
            shown = box;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isModal());
    // The box also names the alarm file's path.
    EXPECT_TRUE(shown->text().contains(fixture.FilePath));
}

TEST(MainWindow, AFileThatDoesNotLoadRaisesItsErrorFromCreation) {
    MainFormFixture fixture;
    // Elements left unclosed, so loading fails.
    testsupport::WriteFile(fixture.FilePath, "<Root><闹铃列表><闹铃/>");
    // The load error comes out of MakeForm as Exception rather than being shown.
    EXPECT_THROW(fixture.MakeForm(), Exception);
}

TEST(MainWindow, AFileThatStopsReadingIsNeitherShownHalfNorOverwritten) {
    MainFormFixture fixture;
    fixture.Fake->Now = fixture.Fake->Now.addSecs(-10);
    WriteAlarms(fixture.FilePath, {DueNow(), MakeAlarm("2027/1/1", "00:00:00")});
    const auto form = fixture.MakeForm();
    const QByteArray broken = "<?xml version=\"1.0\"?><Root><闹铃列表><闹铃><开启>true";
    testsupport::WriteFile(fixture.FilePath, broken);
    // A reload of the broken file throws, and the list keeps the two rows it showed.
    EXPECT_THROW(form->RefreshList(), Exception);
    EXPECT_EQ(ListRows(*form).size(), 2u);  // the list keeps what it showed

    // The checker goes on with the list it read last, but never writes over the broken file.
    fixture.Fake->Now = fixture.Fake->Now.addSecs(10);
    Tick(*form);
    EXPECT_EQ(fixture.Fake->Opens.size(), 1u);
    // The alarm fired from the last list read, yet the file's bytes are untouched, so no removal
    // was written.
    EXPECT_EQ(testsupport::ReadFile(fixture.FilePath), broken);
}

}  // namespace
