// What a user relies on without watching: nothing fires late or twice, what was missed is
// reported, a reload that fails keeps the last list working, and a refused action is told.

#include <gtest/gtest.h>

#include "CheckerFixture.h"

using namespace testsupport;

namespace {

// An alarm that opens `path` when it fires, with no reminder; kept (switched off) after.
TAlarmData Opening(const QString& time, const QString& path, bool enabled = true) {
    // The date matches the fixture's Today in the "yyyy/M/d" format the fixture sets, so the
    // passes that At and TickAt build from a time alone fall on the alarm's day.
    TAlarmData alarm = MakeAlarm("2026/12/12", time, actOpenFile, false);
    alarm.Path = path;
    alarm.Enabled = enabled;
    return alarm;
}

// Returns the files in the order the fake recorded them, so comparing lists checks the order of
// firing as well as what fired.
QStringList OpenedPaths(const FakeBackend& fake) {
    QStringList paths;
    for (const FakeBackend::Open& open : fake.Opens) {
        paths << open.File;
    }
    return paths;
}

QStringList MissedPaths(const std::vector<std::vector<TMissedAlarm>>& notices) {
    QStringList paths;
    for (const auto& notice : notices) {
        for (const TMissedAlarm& entry : notice) {
            // All notices are flattened into one list, so the Notices count is what tells one
            // notice from several. In SleepOfAnHour, "early" is the first alarm and "late" the
            // third, which gives "1:early" and "3:late".
            paths << QStringLiteral("%1:%2").arg(entry.Position).arg(entry.Alarm.Path);
        }
    }
    return paths;
}

struct GapCase {
    const char* Name;
    QList<TAlarmData> Alarms;
    std::vector<QDateTime> Passes;
    QStringList Fired;   // paths, in order
    QStringList Missed;  // "position:path", in order
    // The number of OnMissed calls, that is, how many separate notices were sent.
    int Notices;
};

class GapTest : public CheckerFixture, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GapTest, AlarmsDueInAGapAreReportedOnceAndNeverFireLate) {
    const GapCase& c = GetParam();
    Load(c.Alarms);
    for (const QDateTime& pass : c.Passes) {
        TickAt(pass);
    }
    EXPECT_EQ(OpenedPaths(*fake), c.Fired);
    EXPECT_EQ(MissedPaths(missed), c.Missed);
    EXPECT_EQ(int(missed.size()), c.Notices);
    // Only what fired is switched off; a missed alarm stays in the file as it was.
    const QList<TAlarmData> onDisk = OnDisk();
    ASSERT_EQ(onDisk.size(), c.Alarms.size());
    for (int i = 0; i < onDisk.size(); ++i) {
        EXPECT_EQ(onDisk[i].Enabled, c.Alarms[i].Enabled && !c.Fired.contains(onDisk[i].Path))
            << onDisk[i].Path.toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

QDateTime At(int hour, int minute, int second, const QDate& day = QDate(2026, 12, 12)) {
    return QDateTime(day, QTime(hour, minute, second));
}

// In SleepOfAnHour only alarms strictly between the two passes are reported, and all in one
// notice. "now" is due in the second of the pass, so it fires. The disabled "off" is never
// reported, and "later" is still ahead. Across midnight, "earlier" was already past before the
// first pass, so it is neither fired nor reported.
INSTANTIATE_TEST_SUITE_P(
    Gaps, GapTest,
    ::testing::Values(
        GapCase{"ConsecutiveSecondsLeaveNoGap",
                {Opening("12:30:01", "a")},
                {At(12, 30, 0), At(12, 30, 1), At(12, 30, 2)},
                {"a"},
                {},
                0},
        GapCase{"SleepOfAnHour",
                {Opening("12:10:00", "early"), Opening("12:40:00", "off", false),
                 Opening("12:59:59", "late"), Opening("13:00:00", "now"),
                 Opening("13:30:00", "later")},
                {At(12, 0, 0), At(13, 0, 0)},
                {"now"},
                {"1:early", "3:late"},
                1},
        GapCase{"ClockSetForwardAcrossMidnight",
                {Opening("23:59:59", "before"), Opening("12:00:00", "earlier")},
                {At(23, 59, 58), At(0, 0, 5, QDate(2026, 12, 13))},
                {},
                {"1:before"},
                1},
        GapCase{"ClockSetBackReportsNothingAndFiresNothingTwice",
                {Opening("12:00:00", "first"), Opening("12:00:30", "second")},
                {At(12, 0, 0), At(12, 0, 10), At(11, 59, 0), At(12, 0, 0), At(12, 0, 30)},
                {"first", "second"},
                {},
                0},
        GapCase{"OnePassAMinuteAfterAnAlarmFiresReportsNothing",
                {Opening("12:30:30", "a"), Opening("12:31:00", "b")},
                {At(12, 30, 0), At(12, 30, 30), At(12, 31, 0)},
                {"a", "b"},
                {},
                0}),
    [](const auto& info) { return std::string(info.param.Name); });

// While the box is open, the fake clock moves 20 seconds inside the 12:30:00 pass. "during"
// (12:30:05) comes due in that time, so it is reported as missed at position 2 and stays enabled.
// It does not fire on the 12:30:20 pass.
TEST_F(CheckerFixture, AReminderHeldOpenAcrossAnotherAlarmFiresNothingLateAndReportsIt) {
    TAlarmData asking = Opening("12:30:00", "asking");
    asking.EnabledHint = true;
    asking.HintText = "到点了";
    Load({asking, Opening("12:30:05", "during"), Opening("12:31:00", "after")});
    // The user leaves the box open for twenty seconds.
    fake->WhileBoxOpen = [this](const FakeBackend::Box&) { fake->Now = fake->Now.addSecs(20); };
    TickAt(QTime(12, 30, 0));
    fake->WhileBoxOpen = nullptr;
    checker.LoadAlarms();
    TickAt(QTime(12, 30, 20));
    TickAt(QTime(12, 31, 0));

    EXPECT_EQ(OpenedPaths(*fake), QStringList({"asking", "after"}));
    EXPECT_EQ(MissedPaths(missed), QStringList({"2:during"}));
    const QList<TAlarmData> onDisk = OnDisk();
    ASSERT_EQ(onDisk.size(), 3);
    EXPECT_TRUE(onDisk[1].Enabled);
}

// A LoadAlarms call made while the box is open does not replace the list mid-pass: "second" still
// fires from the old list. The reload is only marked pending, and the next LoadAlarms call reads
// the three alarms.
TEST_F(CheckerFixture, AReloadAskedForWhileAReminderIsOpenWaitsForThePassToEnd) {
    TAlarmData asking = Opening("12:30:00", "first");
    asking.EnabledHint = true;
    Load({asking, Opening("12:30:00", "second")});
    // Another program adds an alarm, and the window asks for a reload, while the box is open.
    fake->WhileBoxOpen = [this](const FakeBackend::Box&) {
        Write({Opening("12:30:00", "first"), Opening("12:30:00", "second"),
               Opening("12:45:00", "added")});
        checker.LoadAlarms();
    };
    TickAt(QTime(12, 30, 0));
    EXPECT_EQ(OpenedPaths(*fake), QStringList({"first", "second"}));
    EXPECT_TRUE(checker.ReloadPending());
    checker.LoadAlarms();
    EXPECT_FALSE(checker.ReloadPending());
    ASSERT_EQ(checker.DataFile->Items->GetCount(), 3);
    EXPECT_EQ(checker.DataFile->Items->GetItem(2)->Path, "added");
}

TEST_F(CheckerFixture, AFailedReloadKeepsTheLastListFiringUntilAReadSucceeds) {
    Load({Opening("12:30:00", "old"), Opening("12:40:00", "old later")});
    // A document cut off partway. Reading it throws, and the two alarms loaded before must stay in
    // use.
    WriteFile(FileName(), "<Root><闹铃列表><闹铃>");  // an editor still writing
    EXPECT_THROW(checker.LoadAlarms(), Exception);
    EXPECT_TRUE(checker.ReloadPending());
    ASSERT_EQ(checker.DataFile->Items->GetCount(), 2);

    TickAt(QTime(12, 30, 0));
    EXPECT_EQ(OpenedPaths(*fake), QStringList({"old"}));
    // The file that does not read is not overwritten: the save is refused and reported.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(FileName())) << errors[0].toStdString();
    EXPECT_EQ(ReadFile(FileName()), QByteArray("<Root><闹铃列表><闹铃>"));

    Write({Opening("12:30:00", "old", false), Opening("12:35:00", "new")});
    checker.LoadAlarms();
    EXPECT_FALSE(checker.ReloadPending());
    TickAt(QTime(12, 35, 0));
    EXPECT_EQ(OpenedPaths(*fake), QStringList({"old", "new"}));
}

struct RefusalCase {
    const char* Name;
    short Action;
    bool PowerRefused;
    bool OpenRefused;
    const char* Reason;
};

class RefusalTest : public CheckerFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ARefusedActionIsReportedWithTheSystemsReasonAndTheAlarmIsStillHandled) {
    const RefusalCase& c = GetParam();
    // Only the call the case's action makes is refused. The reason text is set just for that
    // refusal, so the message can be checked for it.
    fake->PowerResult = {!c.PowerRefused, c.PowerRefused ? c.Reason : ""};
    fake->OpenResult = {!c.OpenRefused, c.OpenRefused ? c.Reason : ""};
    TAlarmData alarm = MakeAlarm("2026/12/12", "12:30:00", c.Action, false);
    alarm.Path = "/no/such/file";
    // The second alarm, far in the future, shows that the save after the refusal keeps the rest of
    // the list.
    Load({alarm, MakeAlarm("2027/1/1", "00:00:00")});
    TickAt(QTime(12, 30, 0));

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(c.Reason)) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("12:30:00")) << errors[0].toStdString();
    const QList<TAlarmData> onDisk = OnDisk();
    ASSERT_EQ(onDisk.size(), 2);
    EXPECT_FALSE(onDisk[0].Enabled);
    EXPECT_TRUE(checker.Changed);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        RefusalCase{"PowerOff", actPowerOff, true, false, "Interactive authentication required."},
        RefusalCase{"Restart", actRestart, true, false, "Operation denied by policy"},
        RefusalCase{"LogOff", actLogOff, true, false, "No session for PID"},
        RefusalCase{"OpenFile", actOpenFile, false, true, "文件不存在"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CheckerFixture, NextDueAfterSkipsDisabledUnreadableAndPastAlarms) {
    TAlarmData unreadable = Opening("12:30:20", "bad");
    unreadable.Date = "not a date";
    Load({Opening("12:30:00", "now"), Opening("12:30:10", "off", false), unreadable,
          Opening("12:45:00", "later"), Opening("12:31:00", "next")});
    // From 12:30:00.500 the 12:30:00 alarm's second has already begun, so it counts as past. "off"
    // is disabled and "bad" has an unreadable date, so 12:31:00 wins even though it is listed
    // after 12:45:00. From exactly 12:45:00 nothing is strictly later, which gives nullopt.
    EXPECT_EQ(checker.NextDueAfter(At(12, 30, 0).addMSecs(500)), At(12, 31, 0));
    EXPECT_EQ(checker.NextDueAfter(At(12, 29, 59)), At(12, 30, 0));
    EXPECT_EQ(checker.NextDueAfter(At(12, 45, 0)), std::nullopt);
}

// The wake is planned from the last second checked: an alarm whose second has begun but has
// not had its pass yet (a reload re-plans in between) is still ahead, not skipped.
TEST_F(CheckerFixture, TheNextDueSecondToCheckStartsAfterTheLastPass) {
    Load({Opening("12:29:30", "earlier"), Opening("12:30:00", "now"), Opening("12:31:00", "next")});
    const QDateTime insideTheDueSecond = At(12, 30, 0).addMSecs(10);
    // With no pass yet, the second already under way (12:30:00) is still due to check. After a
    // pass at 12:30:00 it is done, and 12:31:00 is next.
    EXPECT_EQ(checker.NextDueToCheck(insideTheDueSecond), At(12, 30, 0));  // no pass yet
    TickAt(At(12, 29, 59));
    EXPECT_EQ(checker.NextDueToCheck(insideTheDueSecond), At(12, 30, 0));
    TickAt(At(12, 30, 0));
    EXPECT_EQ(checker.NextDueToCheck(insideTheDueSecond), At(12, 31, 0));
    // The clock set back before the last pass: from the current second on.
    EXPECT_EQ(checker.NextDueToCheck(At(12, 29, 0)), At(12, 29, 30));
}

}  // namespace
