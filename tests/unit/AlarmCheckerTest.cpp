/*
 * Drives the alarm checker through CheckerFixture with the fake system backend installed. It ticks
 * the checker at chosen times on 2026/12/12, then checks the boxes shown, the power and open
 * requests made, the errors reported and what the data file holds afterwards. The tests pin down
 * firing once per due second, list order, auto-removal during a pass, cancelled reminders, the
 * mapping of action codes, how an open box holds a pass to its second, unreadable dates, failed
 * saves, and which power actions wait for a countdown.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "CheckerFixture.h"
#include "lum/Lumbase.h"

using namespace testsupport;
using platform::PowerAction;

namespace {

using AlarmCheckerTest = CheckerFixture;

// Two ticks fall in the same second with a reload between them: the alarm fires at .200 and is
// saved switched off because AutoRemove is false, so the tick at .700 finds nothing to fire.
TEST_F(AlarmCheckerTest, TwoTicksInTheDueSecondFireOnce) {
    Load({MakeAlarm("2026/12/12", "12:30:00", actNone, false, true, "起床")});
    TickAt(QTime(12, 30, 0, 200));
    EXPECT_TRUE(checker.Changed);
    checker.LoadAlarms();  // the window's refresh after a pass that fired
    TickAt(QTime(12, 30, 0, 700));
    EXPECT_FALSE(checker.Changed);
    ASSERT_EQ(fake->Boxes.size(), 1u);
    EXPECT_EQ(fake->Boxes[0].Text, "起床");
    EXPECT_EQ(fake->Boxes[0].Caption, "澄川定时器");
    EXPECT_EQ(fake->Boxes[0].Kind, platform::BoxKind::Ask);
    ASSERT_EQ(OnDisk().size(), 1);
    EXPECT_FALSE(OnDisk()[0].Enabled);
}

// Both alarms share one second and fire in list order; the first is auto-removed from the file,
// and the second stays there switched off.
TEST_F(AlarmCheckerTest, TwoAlarmsInOneSecondFireInListOrder) {
    Load({MakeAlarm("2026/12/12", "12:30:00", actNone, true, true, "第一"),
          MakeAlarm("2026/12/12", "12:30:00", actNone, false, true, "第二")});
    TickAt(QTime(12, 30, 0));
    ASSERT_EQ(fake->Boxes.size(), 2u);
    EXPECT_EQ(fake->Boxes[0].Text, "第一");
    EXPECT_EQ(fake->Boxes[1].Text, "第二");
    EXPECT_EQ(checker.FiredCount, 2);
    const auto disk = OnDisk();
    ASSERT_EQ(disk.size(), 1);
    EXPECT_EQ(disk[0].HintText, "第二");
    EXPECT_FALSE(disk[0].Enabled);
}

// The first alarm is due tomorrow. Removing the middle one while the pass runs must not skip the
// last, so two boxes appear and only tomorrow's alarm remains, still on.
TEST_F(AlarmCheckerTest, AutoRemoveInTheMiddleStillExaminesTheNextAlarm) {
    Load({MakeAlarm("2026/12/13", "12:30:00", actNone, true, true, "明天"),
          MakeAlarm("2026/12/12", "12:30:00", actNone, true, true, "中间"),
          MakeAlarm("2026/12/12", "12:30:00", actNone, true, true, "最后")});
    TickAt(QTime(12, 30, 0));
    ASSERT_EQ(fake->Boxes.size(), 2u);
    EXPECT_EQ(fake->Boxes[1].Text, "最后");
    const auto disk = OnDisk();
    ASSERT_EQ(disk.size(), 1);
    EXPECT_EQ(disk[0].HintText, "明天");
    EXPECT_TRUE(disk[0].Enabled);
}

// The scripted answer false declines the power-off, so no request is made, yet the alarm counts as
// fired and is switched off.
TEST_F(AlarmCheckerTest, CancelSkipsTheActionButCountsAsFiring) {
    TAlarmData alarm = MakeAlarm("2026/12/12", "12:30:00", actPowerOff, false, true, "关机？");
    Load({alarm});
    fake->Answers = {false};
    TickAt(QTime(12, 30, 0));
    EXPECT_TRUE(fake->PowerRequests.empty());
    EXPECT_TRUE(checker.Changed);
    EXPECT_EQ(checker.FiredCount, 1);
    ASSERT_EQ(OnDisk().size(), 1);
    EXPECT_FALSE(OnDisk()[0].Enabled);
}

struct ActionCase {
    const char* Name;
    short Action;
    // The power requests the alarm should make, each expected with Force set.
    std::vector<FakeBackend::Power> Powers;
    // Whether exactly one open request is expected.
    bool Opens;
};

class ActionTest : public AlarmCheckerTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionTest, ConfirmedAlarmCarriesOutItsAction) {
    // Without a reminder there is no question, so the action runs straight away; AutoRemove true
    // leaves the file empty.
    TAlarmData alarm = MakeAlarm("2026/12/12", "12:30:00", GetParam().Action, true, false);
    alarm.Path = "/tmp/目标 文件.txt";
    Load({alarm});
    TickAt(QTime(12, 30, 0));
    EXPECT_TRUE(fake->Boxes.empty());  // no reminder: no question
    EXPECT_EQ(fake->PowerRequests, GetParam().Powers);
    ASSERT_EQ(fake->Opens.size(), GetParam().Opens ? 1u : 0u);
    if (GetParam().Opens) {
        EXPECT_EQ(fake->Opens[0].File, alarm.Path);
        EXPECT_EQ(fake->Opens[0].Parameters, "");
        EXPECT_EQ(fake->Opens[0].Directory, "");
    }
    EXPECT_TRUE(checker.Changed);
    EXPECT_TRUE(OnDisk().isEmpty());
}

// Codes 0 to 5 each map to one action. Codes 7 and -1 match none and request nothing, yet the
// alarm still counts as changed and is removed.
INSTANTIATE_TEST_SUITE_P(
    Actions, ActionTest,
    ::testing::Values(ActionCase{"None", 0, {}, false},
                      ActionCase{"PowerOff", 1, {{PowerAction::PowerOff, true}}, false},
                      ActionCase{"Restart", 2, {{PowerAction::Restart, true}}, false},
                      ActionCase{"LogOff", 3, {{PowerAction::LogOff, true}}, false},
                      ActionCase{"OpenAddress", 4, {}, true}, ActionCase{"OpenFile", 5, {}, true},
                      ActionCase{"UnknownCode7", 7, {}, false},
                      ActionCase{"Negative", -1, {}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AlarmCheckerTest, ReminderWithoutActionOnlyAsks) {
    Load({MakeAlarm("2026/12/12", "12:30:00", actNone, false, true, "喝水")});
    TickAt(QTime(12, 30, 0));
    EXPECT_EQ(fake->Boxes.size(), 1u);
    EXPECT_TRUE(fake->PowerRequests.empty());
    EXPECT_TRUE(fake->Opens.empty());
    EXPECT_FALSE(OnDisk()[0].Enabled);
}

// An alarm from the day before, a switched-off one and one a second early are ticked at 12:30:00,
// :01 and :02. None fires, and the file keeps its bytes and modification time, so nothing was
// saved.
TEST_F(AlarmCheckerTest, PastAndDisabledAlarmsNeverFireAndNothingIsWritten) {
    TAlarmData disabled = MakeAlarm("2026/12/12", "12:30:00", actPowerOff, false, false);
    disabled.Enabled = false;
    Load({MakeAlarm("2026/12/11", "12:30:00", actPowerOff, false, false), disabled,
          MakeAlarm("2026/12/12", "12:29:59", actPowerOff, false, false)});
    const QDateTime written = QFileInfo(checker.DataFile->FileName).lastModified();
    const QByteArray before = ReadFile(checker.DataFile->FileName);
    for (int second = 0; second < 3; ++second) {
        TickAt(QTime(12, 30, second));
        EXPECT_FALSE(checker.Changed);
    }
    EXPECT_TRUE(fake->PowerRequests.empty());
    EXPECT_EQ(ReadFile(checker.DataFile->FileName), before);
    EXPECT_EQ(QFileInfo(checker.DataFile->FileName).lastModified(), written);
}

TEST_F(AlarmCheckerTest, ABoxKeepsTheCheckerBusyAndPinsThePassToItsSecond) {
    Load({MakeAlarm("2026/12/12", "12:30:00", actNone, true, true, "一"),
          MakeAlarm("2026/12/12", "12:30:03", actLogOff, false, false),
          MakeAlarm("2026/12/12", "12:30:00", actRestart, true, false)});
    // The box callback checks that the checker is Busy and moves the fake clock on, so the pass
    // returns at 12:30:05.
    fake->WhileBoxOpen = [this](const FakeBackend::Box&) {
        EXPECT_TRUE(checker.Busy);
        fake->Now = fake->Now.addSecs(5);  // the user takes five seconds to answer
    };
    TickAt(QTime(12, 30, 0));
    // The third alarm belongs to the pass's own second and still fires after the box.
    EXPECT_EQ(fake->PowerRequests, (std::vector<FakeBackend::Power>{{PowerAction::Restart, true}}));
    checker.LoadAlarms();
    TickAt(QTime(12, 30, 5, 100));
    // The second alarm's second passed while the box was open: it is never caught up.
    EXPECT_EQ(fake->PowerRequests, (std::vector<FakeBackend::Power>{{PowerAction::Restart, true}}));
    // Both 12:30:00 alarms were auto-removed; what remains is the overtaken log-off, still
    // switched on.
    ASSERT_EQ(OnDisk().size(), 1);
    EXPECT_TRUE(OnDisk()[0].Enabled);
}

// Equal alarms both open their file; after a reload in the same second, neither opens it again,
// since both are now switched off.
TEST_F(AlarmCheckerTest, IdenticalAlarmsBothFire) {
    const TAlarmData alarm = MakeAlarm("2026/12/12", "12:30:00", actOpenFile, false, false);
    Load({alarm, alarm});
    TickAt(QTime(12, 30, 0));
    EXPECT_EQ(fake->Opens.size(), 2u);
    checker.LoadAlarms();
    TickAt(QTime(12, 30, 0, 600));
    EXPECT_EQ(fake->Opens.size(), 2u);
}

// The month-13 date cannot be read. The alarms on either side of it fire at :00 and :01, and
// across three ticks and a reload the error is reported once.
TEST_F(AlarmCheckerTest, UnreadableDateIsSkippedAndReportedOnceWhileOthersFire) {
    Load({MakeAlarm("2026/12/12", "12:30:00", actOpenFile, false, false),
          MakeAlarm("2026/13/45", "12:30:00", actPowerOff, false, false),
          MakeAlarm("2026/12/12", "12:30:01", actOpenFile, false, false)});
    TickAt(QTime(12, 30, 0));
    checker.LoadAlarms();
    TickAt(QTime(12, 30, 0, 500));
    TickAt(QTime(12, 30, 1));
    EXPECT_EQ(fake->Opens.size(), 2u);
    EXPECT_TRUE(fake->PowerRequests.empty());
    ASSERT_EQ(errors.size(), 1) << errors.join("\n").toStdString();
    // The message counts from 1, while GetItem below takes the 0-based index 1 for the same alarm.
    EXPECT_TRUE(errors[0].contains("第 2 个定时")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("2026/13/45"));
    EXPECT_THROW(checker.GetAlarmTime(checker.DataFile->Items->GetItem(1)), EConvertError);
}

TEST_F(AlarmCheckerTest, FailedSaveIsReportedOnceAndAReloadDoesNotFireAgain) {
    Load({MakeAlarm("2026/12/12", "12:30:00", actPowerOff, false, false),
          MakeAlarm("2026/12/12", "12:30:00", actRestart, false, false)});
    const QString realPath = checker.DataFile->FileName;
    // A path inside a missing directory makes the save fail after both actions have run.
    checker.DataFile->FileName = dir.filePath("gone/AlarmData.xml");  // cannot be written
    TickAt(QTime(12, 30, 0, 100));
    EXPECT_EQ(fake->PowerRequests, (std::vector<FakeBackend::Power>{{PowerAction::PowerOff, true},
                                                                    {PowerAction::Restart, true}}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("gone")) << errors[0].toStdString();
    // The file still holds both alarms switched on; reloading it in the same second must
    // not fire them a second time.
    checker.DataFile->FileName = realPath;
    checker.LoadAlarms();
    TickAt(QTime(12, 30, 0, 600));
    EXPECT_EQ(fake->PowerRequests.size(), 2u);
    EXPECT_FALSE(checker.Changed);
}

struct CountdownCase {
    const char* Name;
    short Action;
    bool Hint;
    // Copied into PowerCountdownSecs; 0 turns the countdown off.
    int Seconds;
    bool Deferred;  // otherwise carried out in the pass, as without a countdown
};

class PowerCountdownTest : public AlarmCheckerTest,
                           public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(PowerCountdownTest, OnlyAnUnattendedPowerActionWaitsForItsCountdown) {
    const CountdownCase& c = GetParam();
    TAlarmData alarm = MakeAlarm("2026/12/12", "12:30:00", c.Action, false, c.Hint, "提示");
    alarm.Path = "/tmp/target.txt";
    Load({alarm});
    checker.PowerCountdownSecs = c.Seconds;
    std::vector<TFiring> told;
    QList<TAlarmData> onDiskWhenTold;
    // Records each deferred firing and the file as it stands at that moment.
    checker.OnCountdown = [&](const TFiring& firing) {
        EXPECT_FALSE(checker.Busy);  // after the pass, which it never holds up
        told.push_back(firing);
        onDiskWhenTold = OnDisk();
    };
    TickAt(QTime(12, 30, 0));
    const bool acted = !fake->PowerRequests.empty() || !fake->Opens.empty();
    EXPECT_EQ(acted, !c.Deferred);
    ASSERT_EQ(told.size(), c.Deferred ? 1u : 0u);
    if (c.Deferred) {
        EXPECT_TRUE(told[0].Deferred);
        EXPECT_TRUE(told[0].Confirmed);
        EXPECT_EQ(told[0].Alarm, alarm);
        // Position is 1-based, as in the checker's messages.
        EXPECT_EQ(told[0].Position, 1);
        // Saved as handled before the countdown starts.
        ASSERT_EQ(onDiskWhenTold.size(), 1);
        EXPECT_FALSE(onDiskWhenTold[0].Enabled);
        // Carried out later, the same firing asks for the action as a firing in the pass would.
        TFiring later = told[0];
        // CarryOutAction does nothing for a firing still marked Deferred and gives an empty
        // result; clearing the flag lets the same firing make its one power request.
        EXPECT_TRUE(CarryOutAction(later).isEmpty());
        EXPECT_TRUE(fake->PowerRequests.empty());  // still deferred
        later.Deferred = false;
        CarryOutAction(later);
        EXPECT_EQ(fake->PowerRequests.size(), 1u);
    }
}

// Only power-off, restart and log-off with no reminder and a countdown above zero are deferred,
// and a one-second countdown is enough. A reminder, an open action or a zero countdown carries the
// action out in the pass.
INSTANTIATE_TEST_SUITE_P(
    Countdowns, PowerCountdownTest,
    ::testing::Values(CountdownCase{"PowerOff", actPowerOff, false, 30, true},
                      CountdownCase{"Restart", actRestart, false, 30, true},
                      CountdownCase{"LogOff", actLogOff, false, 1, true},
                      CountdownCase{"PowerOffAfterAReminder", actPowerOff, true, 30, false},
                      CountdownCase{"OpenFile", actOpenFile, false, 30, false},
                      CountdownCase{"OpenAddress", actOpenAddress, false, 30, false},
                      CountdownCase{"CountdownOff", actPowerOff, false, 0, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// PowerCountdownSecs is set but OnCountdown is not, so the restart is requested in the pass.
TEST_F(AlarmCheckerTest, WithoutAHandlerNoActionIsDeferred) {
    Load({MakeAlarm("2026/12/12", "12:30:00", actRestart, true, false)});
    checker.PowerCountdownSecs = 30;
    TickAt(QTime(12, 30, 0));
    EXPECT_EQ(fake->PowerRequests,
              (std::vector<FakeBackend::Power>{{PowerAction::Restart, true}}));
}

// The checker passes lum::MainForm() as the owner of the box it shows.
TEST_F(AlarmCheckerTest, BoxWithoutOwnerGoesToTheMainForm) {
    Load({MakeAlarm("2026/12/12", "12:30:00", actNone, false, true, "x")});
    TickAt(QTime(12, 30, 0));
    ASSERT_EQ(fake->Boxes.size(), 1u);
    EXPECT_EQ(fake->Boxes[0].Owner, lum::MainForm());
}

}  // namespace
