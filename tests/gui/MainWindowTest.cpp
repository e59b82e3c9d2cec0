// The main window's life: the first check, the checker tick, the close rule, the hidden start
// and the tray icon.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include "AlarmFixtures.h"
#include "GuiTestSupport.h"
#include "lum/Lumbase.h"

using namespace guitest;
using testsupport::MakeAlarm;

namespace {

// The fake clock reads 2026-12-12 12:30:00.
TAlarmData DueNow(short action = actOpenFile, bool hint = false) {
    TAlarmData alarm = MakeAlarm("2026/12/12", "12:30:00", action, true, hint, "到点了");
    alarm.Path = "/tmp/script.sh";
    return alarm;
}

void Tick(TMainForm& form) {
    QMetaObject::invokeMethod(Child<QTimer>(&form, "tmrGetTime"), "timeout", Qt::DirectConnection);
}

TEST(MainWindow, HasItsTitleSizeAndButtons) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm();
    EXPECT_EQ(form->windowTitle(), "澄川定时器");
    EXPECT_EQ(form->size(), QSize(532, 323));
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

TEST(MainWindow, TheFirstCheckRunsAtCreationWithItsReminderWithoutOwner) {
    MainFormFixture fixture;
    WriteAlarms(fixture.FilePath, {DueNow(actOpenFile, true)});
    lum::SetMainForm(nullptr);
    const auto form = fixture.MakeForm();
    ASSERT_EQ(fixture.Fake->Boxes.size(), 1u);
    EXPECT_EQ(fixture.Fake->Boxes[0].Text, "到点了");
    EXPECT_EQ(fixture.Fake->Boxes[0].Owner, nullptr);
    ASSERT_EQ(fixture.Fake->Opens.size(), 1u);
    EXPECT_EQ(fixture.Fake->Opens[0].File, "/tmp/script.sh");
    EXPECT_TRUE(ReadAlarms(fixture.FilePath).empty());
    EXPECT_EQ(lum::MainForm(), form.get());
}

TEST(MainWindow, ATickCarriesOutDueAlarmsOnceAndRefreshesTheList) {
    MainFormFixture fixture;
    fixture.Fake->Now = fixture.Fake->Now.addSecs(-10);
    TAlarmData kept = DueNow();
    kept.AutoRemove = false;
    WriteAlarms(fixture.FilePath, {kept, MakeAlarm("2027/1/1", "00:00:00")});
    const auto form = fixture.MakeForm();
    EXPECT_EQ(ListRows(*form)[0][1], "是");

    fixture.Fake->Now = fixture.Fake->Now.addSecs(10);
    Tick(*form);
    Tick(*form);
    EXPECT_EQ(fixture.Fake->Opens.size(), 1u);
    EXPECT_EQ(ListRows(*form)[0][1], "否");
    EXPECT_FALSE(ReadAlarms(fixture.FilePath)[0].Enabled);
}

TEST(MainWindow, NoCheckStartsWhileAReminderIsOpen) {
    MainFormFixture fixture;
    fixture.Fake->Now = fixture.Fake->Now.addSecs(-10);
    TAlarmData second = DueNow(actNone, true);
    second.Time = "12:30:01";
    WriteAlarms(fixture.FilePath, {DueNow(actNone, true), second});
    const auto form = fixture.MakeForm();
    fixture.Fake->Now = fixture.Fake->Now.addSecs(10);
    int boxesWhileOpen = -1;
    fixture.Fake->WhileBoxOpen = [&](const testsupport::FakeBackend::Box&) {
        if (boxesWhileOpen < 0) {
            fixture.Fake->Now = fixture.Fake->Now.addSecs(1);  // the other alarm is due now
            Tick(*form);
            Tick(*form);
            boxesWhileOpen = int(fixture.Fake->Boxes.size());
        }
    };
    Tick(*form);
    EXPECT_EQ(boxesWhileOpen, 1);
    fixture.Fake->WhileBoxOpen = nullptr;
    Tick(*form);
    EXPECT_EQ(fixture.Fake->Boxes.size(), 2u);
    EXPECT_TRUE(ReadAlarms(fixture.FilePath).empty());
}

TEST(MainWindow, TheCheckerTimerIsPreciseAndRunsFromTheStart) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm();
    QTimer* timer = Child<QTimer>(form.get(), "tmrGetTime");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_LE(timer->interval(), 500);
}

TEST(MainWindow, TicksAreAlignedJustAfterEachHalfSecond) {
    const std::pair<int, int> cases[] = {{0, 20},    {19, 1},  {20, 500},  {21, 499},
                                         {300, 220}, {519, 1}, {520, 500}, {999, 21}};
    for (const auto& [msec, delay] : cases) {
        SCOPED_TRACE(msec);
        EXPECT_EQ(MSecsToAlignedTick(msec), delay);
    }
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
        EXPECT_FALSE(form->close());
        EXPECT_EQ(form->isVisible(), c.Visible);
        EXPECT_EQ(form->isMinimized(), c.Minimized);
        // The program goes on: alarms still fire.
        WriteAlarms(fixture.FilePath, {DueNow()});
        form->RefreshList();
        Tick(*form);
        EXPECT_EQ(fixture.Fake->Opens.size(), 1u);
    }
}

TEST(MainWindow, MinimisingSendsTheWindowToTheTray) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm(true);
    form->show();
    form->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&form] { return !form->isVisible(); }, 2000));
}

TEST(MainWindow, HiddenStartShowsOnlyTheTrayUntilTheFirstClick) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm(true);
    form->StartHidden();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ApplicationTag(), 1);
    EXPECT_TRUE(Child<QSystemTrayIcon>(form.get(), "trycn1")->icon().availableSizes().size() > 0);

    form->trycn1Click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    EXPECT_EQ(form->ApplicationTag(), 0);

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
    EXPECT_TRUE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ApplicationTag(), 1);
}

TEST(MainWindow, TheTrayHintShowsTheDateAndTime) {
    MainFormFixture fixture;
    fixture.Fake->Now = QDateTime(QDate(2011, 6, 18), QTime(9, 5, 59));
    const auto form = fixture.MakeForm();
    form->trycn1MouseMove();
    EXPECT_EQ(Child<QSystemTrayIcon>(form.get(), "trycn1")->toolTip(), "2011-06-18 09:05");
}

TEST(MainWindow, CheckerProblemsAreShownWithoutWaitingForAnAnswer) {
    MainFormFixture fixture;
    WriteAlarms(fixture.FilePath, {MakeAlarm("not a date", "12:30:00")});
    const auto form = fixture.MakeForm();
    QMessageBox* shown = nullptr;
    for (QMessageBox* box : form->findChildren<QMessageBox*>()) {
        if (box->isVisible() && box->text().contains("not a date")) {
            shown = box;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isModal());
    EXPECT_TRUE(shown->text().contains(fixture.FilePath));
}

TEST(MainWindow, AFileThatDoesNotLoadRaisesItsErrorFromCreation) {
    MainFormFixture fixture;
    testsupport::WriteFile(fixture.FilePath, "<Root><闹铃列表><闹铃/>");
    EXPECT_THROW(fixture.MakeForm(), Exception);
}

TEST(MainWindow, AFileThatStopsReadingIsNeitherShownHalfNorOverwritten) {
    MainFormFixture fixture;
    fixture.Fake->Now = fixture.Fake->Now.addSecs(-10);
    WriteAlarms(fixture.FilePath, {DueNow(), MakeAlarm("2027/1/1", "00:00:00")});
    const auto form = fixture.MakeForm();
    const QByteArray broken = "<?xml version=\"1.0\"?><Root><闹铃列表><闹铃><开启>true";
    testsupport::WriteFile(fixture.FilePath, broken);
    EXPECT_THROW(form->RefreshList(), Exception);
    EXPECT_EQ(ListRows(*form).size(), 2u);  // the list keeps what it showed

    fixture.Fake->Now = fixture.Fake->Now.addSecs(10);
    Tick(*form);
    EXPECT_TRUE(fixture.Fake->Opens.empty());
    EXPECT_EQ(testsupport::ReadFile(fixture.FilePath), broken);
}

}  // namespace
