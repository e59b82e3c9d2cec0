// The checker with repeating alarms on a clock the test moves: a repeating alarm fires at
// each occurrence and the file shows the next one, missed occurrences are told once with
// their count and never replayed, and what other writers changed stands.

#include <gtest/gtest.h>

#include "CheckerFixture.h"
#include "alarm/Firing.h"

using namespace testsupport;

namespace {

// Builds a repeating alarm from a type and an interval text. The program path is /usr/bin/true, so
// a firing opens something that exits at once.
TAlarmData Repeating(const QString& date, const QString& time, short type, const QString& interval,
                     short action = actOpenFile) {
    TAlarmData alarm = MakeAlarm(date, time, action);  // marked to be removed: not for these
    alarm.Type = type;
    alarm.Interval = interval;
    alarm.Path = "/usr/bin/true";
    return alarm;
}

// Copies an alarm with a new date and time, to state what the file should show once the alarm has
// moved on.
TAlarmData At(TAlarmData alarm, const QString& date, const QString& time) {
    alarm.Date = date;
    alarm.Time = time;
    return alarm;
}

using RepeatChecker = CheckerFixture;

// Type 1 with interval "0:1" repeats each minute: it fires at 12:30:00 and is stored as 12:31,
// then fires at 12:31:00 and is stored as 12:32. The ticks in between open nothing.
TEST_F(RepeatChecker, FiresAtConsecutiveOccurrencesAndTheFileShowsTheNextAfterEach) {
    const TAlarmData alarm = Repeating("2026/12/12", "12:30:00", 1, "0:1");
    Load({alarm});
    TickAt(QTime(12, 29, 59));
    EXPECT_TRUE(fake->Opens.empty());
    TickAt(QTime(12, 30, 0));
    ASSERT_EQ(fake->Opens.size(), 1u);
    EXPECT_EQ(fake->Opens[0].File, "/usr/bin/true");
    EXPECT_EQ(OnDisk(), QList{At(alarm, "2026/12/12", "12:31:00")});
    TickAt(QTime(12, 30, 1));
    TickAt(QTime(12, 30, 59));
    EXPECT_EQ(fake->Opens.size(), 1u);
    TickAt(QTime(12, 31, 0));
    EXPECT_EQ(fake->Opens.size(), 2u);
    EXPECT_EQ(OnDisk(), QList{At(alarm, "2026/12/12", "12:32:00")});
    EXPECT_TRUE(missed.empty());
    EXPECT_TRUE(errors.empty()) << errors.join('\n').toStdString();
}

// Resuming at 07:00 and first checking at 10:00:30 passes 08:00, 08:45 and 09:30, giving three
// missed occurrences and no firing. The next occurrence is 09:30 + 45 min = 10:15, and
// NextDueAfter reports it in UTC.
TEST_F(RepeatChecker, AMissedRunIsToldOnceWithItsCountAndMovedOnWithoutFiring) {
    const TAlarmData alarm = Repeating("2026/12/12", "08:00:00", 1, "0:45");
    Load({alarm});
    checker.ResumeFrom(QDateTime(Today, QTime(7, 0)));
    TickAt(QTime(10, 0, 30));  // 08:00, 08:45 and 09:30 passed
    EXPECT_TRUE(fake->Opens.empty());
    ASSERT_EQ(missed.size(), 1u);
    ASSERT_EQ(missed[0].size(), 1u);
    EXPECT_EQ(missed[0][0].Alarm, alarm);
    EXPECT_EQ(missed[0][0].Occurrences, 3);
    EXPECT_EQ(OnDisk(), QList{At(alarm, "2026/12/12", "10:15:00")});
    EXPECT_EQ(checker.NextDueAfter(QDateTime(Today, QTime(10, 0, 30))),
              QDateTime(Today, QTime(10, 15)).toUTC());
}

// Checking exactly at 09:30:00 counts 08:00 and 08:45 as missed (2) and fires the occurrence of
// this second. The alarm then moves on to 10:15.
TEST_F(RepeatChecker, AnOccurrenceInTheSecondOfAPassAfterAGapFires) {
    const TAlarmData alarm = Repeating("2026/12/12", "08:00:00", 1, "0:45");
    Load({alarm});
    checker.ResumeFrom(QDateTime(Today, QTime(7, 0)));
    TickAt(QTime(9, 30, 0));
    EXPECT_EQ(fake->Opens.size(), 1u);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0][0].Occurrences, 2);
    EXPECT_EQ(OnDisk(), QList{At(alarm, "2026/12/12", "10:15:00")});
}

// Type 2 with "0:0" repeats daily here. Every daily 08:00 from the stored date through Today's is
// counted, giving 12, and WhileNotRunning is set because they fell before ResumeFrom.
TEST_F(RepeatChecker, ADateAlreadyPastAtStartIsCountedAsMissed) {
    const TAlarmData alarm = Repeating("2026/12/1", "08:00:00", 2, "0:0");
    Load({alarm});
    checker.ResumeFrom(QDateTime(Today, QTime(12, 0)));
    TickAt(QTime(12, 30));
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0][0].Occurrences, 12);
    EXPECT_TRUE(missed[0][0].WhileNotRunning);
    EXPECT_EQ(OnDisk(), QList{At(alarm, "2026/12/13", "08:00:00")});
}

// An alarm that appears while the checker is running with a time already past is neither fired nor
// reported as missed; it only moves to the next day.
TEST_F(RepeatChecker, APastDateWrittenWhileCheckingMovesOnQuietly) {
    Load({});
    TickAt(QTime(12, 30, 0));
    const TAlarmData alarm = Repeating("2026/12/12", "08:00:00", 2, "0:0");
    Load({alarm});
    TickAt(QTime(12, 30, 1));
    EXPECT_TRUE(missed.empty());
    EXPECT_TRUE(fake->Opens.empty());
    EXPECT_EQ(OnDisk(), QList{At(alarm, "2026/12/13", "08:00:00")});
}

// A refused power action is reported through errors with the refusal message, and the alarm still
// advances a day.
TEST_F(RepeatChecker, ARefusedPowerActionIsToldAndTheAlarmStillMovesOn) {
    const TAlarmData alarm = Repeating("2026/12/12", "12:30:00", 2, "0:0", actPowerOff);
    Load({alarm});
    fake->PowerResult = {false, "不允许"};  // the fake system: nothing is powered off
    TickAt(QTime(12, 30, 0));
    ASSERT_EQ(fake->PowerRequests.size(), 1u);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("系统拒绝了关机请求")) << errors[0].toStdString();
    EXPECT_EQ(OnDisk(), QList{At(alarm, "2026/12/13", "12:30:00")});
}

// Type 9 with an interval text that cannot be read fires once and is then stored disabled with its
// other values unchanged. AutoRemove is off, so the alarm stays in the file.
TEST_F(RepeatChecker, AnUnreadableRuleFiresOnceAndKeepsItsValues) {
    TAlarmData alarm = Repeating("2026/12/12", "12:30:00", 9, "每两天");
    alarm.AutoRemove = false;
    Load({alarm});
    TickAt(QTime(12, 30, 0));
    EXPECT_EQ(fake->Opens.size(), 1u);
    TAlarmData expected = alarm;
    expected.Enabled = false;
    EXPECT_EQ(OnDisk(), QList{expected});
}

// Firings are collected through OnFired and saved only after another writer has rewritten the
// alarm. SaveFirings then leaves that writer's version standing.
TEST_F(RepeatChecker, AnAlarmChangedByAnotherWriterBeforeTheSaveStaysAsTheyLeftIt) {
    const TAlarmData alarm = Repeating("2026/12/12", "12:30:00", 2, "0:0");
    Load({alarm});
    std::vector<TFiring> firings;
    checker.OnFired = [&firings](const TFiring& firing) { firings.push_back(firing); };
    TickAt(QTime(12, 30, 0));
    ASSERT_EQ(firings.size(), 1u);
    const TAlarmData theirs = At(alarm, "2026/12/12", "18:00:00");
    Write({theirs});
    SaveFirings(firings);
    EXPECT_EQ(OnDisk(), QList{theirs});
}

}  // namespace
