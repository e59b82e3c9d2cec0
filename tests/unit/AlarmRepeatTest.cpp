// Repeating alarms: which rules the Type and Interval fields hold, the rule in words, and the
// next occurrence of each kind, at month ends, on 29 February, on the days the clocks change
// (under a zone rule of the test's own) and after a run of missed occurrences.

#include <gtest/gtest.h>

#include "AlarmFixtures.h"
#include "ScopedZone.h"
#include "alarm/AlarmRepeat.h"
#include "platform/DateTimeText.h"

using testsupport::MakeAlarm;

namespace {

// Checks how an alarm's Type and Interval pair becomes a TRepeatRule, how that rule reads in words
// and is stored back, and how NextOccurrence moves an alarm to its first occurrence after a given
// moment. The RuleCase table drives the parsing and wording checks; NextCase rows drive a
// parameterised fixture that runs under the ScopedZone TestZone and sets the short date format for
// each case. Separate tests cover alarms with no next occurrence and FirstRepeatDay for weekly and
// daily rules.
struct RuleCase {
    short Type;
    const char* Interval;
    // Whether RepeatReadable accepts the pair; an unreadable pair reads in words as 不重复 and gives
    // a rule that does not repeat.
    bool Readable;
    const char* Words;  // for an alarm dated 2027/1/31
};

TEST(RepeatRule, ReadsEachKindAndRefusesWhatItCannotRead) {
    // Type 1 takes hours:minutes with minutes below 60 and not both zero; type 2 only 0:0; type 3
    // a list of weekdays 1 to 7, worded Monday first, with a run such as 4,5,6,7 joined by 至 and a
    // pair such as 6,7 listed; types 4 and 5 take a day number, or 0:0 for the alarm's own day,
    // giving 31 日 and 1 月 31 日 for 2027/1/31.
    const RuleCase cases[] = {
        {0, "0:0", true, "不重复"},
        {0, "5:30", true, "不重复"},
        {1, "0:45", true, "每隔 45 分钟"},
        {1, "2:0", true, "每隔 2 小时"},
        {1, "1:30", true, "每隔 1 小时 30 分钟"},
        {1, "0:0", false, "不重复"},
        {1, "1:60", false, "不重复"},
        {1, "45", false, "不重复"},
        {2, "0:0", true, "每天"},
        {2, "1:0", false, "不重复"},
        {3, "1,2,3,4,5", true, "每周一至五"},
        {3, "1,3,5", true, "每周一、三、五"},
        {3, "6,7", true, "每周六、日"},
        {3, "7,1,2,4,5,6", true, "每周一、二、四至日"},
        {3, "", false, "不重复"},
        {3, "0,1", false, "不重复"},
        {3, "1,8", false, "不重复"},
        {4, "0:0", true, "每月 31 日"},
        {4, "30", true, "每月 30 日"},
        {4, "32", false, "不重复"},
        {5, "0:0", true, "每年 1 月 31 日"},
        {5, "29", true, "每年 1 月 29 日"},
        {6, "0:0", false, "不重复"},
        {-1, "0:0", false, "不重复"},
    };
    // Set once for the whole table, since its dates are written yyyy/M/d, and cleared at the end.
    platform::SetShortDateFormat("yyyy/M/d");
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + " " + c.Interval);
        EXPECT_EQ(RepeatReadable(c.Type, c.Interval), c.Readable);
        TAlarmData alarm = MakeAlarm("2027/1/31", "08:00:00");
        alarm.Type = c.Type;
        alarm.Interval = c.Interval;
        EXPECT_EQ(RepeatWords(alarm), c.Words);
        const TRepeatRule rule = RepeatRuleOf(alarm);
        // Type 0 is readable yet never repeats, so both conditions are needed.
        EXPECT_EQ(rule.Repeats(), c.Readable && c.Type != 0);
        if (rule.Repeats()) {
            // Stored again, the rule reads back the same.
            EXPECT_EQ(RepeatRuleOf(RepeatType(rule), RepeatInterval(rule)), rule);
        }
    }
    platform::SetShortDateFormat(QString());
}

struct NextCase {
    const char* Name;
    short Type;
    const char* Interval;
    const char* Date;
    const char* Time;
    QDateTime After;  // local time, or UTC where the clocks change
    const char* NextDate;
    const char* NextTime;
    // The stored Interval may change with the date: a monthly 0:0 alarm moved from 2027/1/31 to
    // 2027/2/28 keeps 31 here so it returns to 2027/3/31, where it becomes 0:0 again; yearly rules
    // do the same for 29 February.
    const char* NextInterval;
    // How many occurrences, from the stored one on, fall at or before After: an alarm at 08:00
    // every 1:30 checked at 12:59:59 has passed 08:00, 09:30, 11:00 and 12:30, so 4, and the next
    // is 14:00.
    qint64 Passed;
    QDateTime Moment = {};  // UTC; unset: the one moment the clock reads the next date and time
};

// No time spec is given, so the clock reading is local: in TestZone inside the parameterised
// fixture.
QDateTime Local(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QDateTime Utc(const QDate& day, int hour, int minute) {
    return QDateTime(day, QTime(hour, minute), Qt::UTC);
}

class NextOccurrenceTest : public ::testing::TestWithParam<NextCase> {
protected:
    NextOccurrenceTest() { platform::SetShortDateFormat("yyyy/M/d"); }
    ~NextOccurrenceTest() override { platform::SetShortDateFormat(QString()); }

    const ScopedZone zone{TestZone};
};

TEST_P(NextOccurrenceTest, IsTheFirstOneAfterTheMoment) {
    const NextCase& c = GetParam();
    TAlarmData alarm = MakeAlarm(c.Date, c.Time, actOpenFile);
    alarm.Type = c.Type;
    alarm.Interval = c.Interval;
    TLocalMoments moments;
    const std::optional<TNextOccurrence> next = NextOccurrence(alarm, c.After, moments);
    ASSERT_TRUE(next);
    // A copy of the moved alarm, so only Date, Time and Interval may differ; any other field
    // NextOccurrence alters fails the comparison.
    TAlarmData expected = alarm;
    expected.Date = c.NextDate;
    expected.Time = c.NextTime;
    expected.Interval = c.NextInterval;
    EXPECT_EQ(next->Alarm, expected) << next->Alarm.Date.toStdString() << ' '
                                     << next->Alarm.Time.toStdString() << ' '
                                     << next->Alarm.Interval.toStdString();
    // In WeeklySixWeeksBehind, 19 counts the Mondays, Wednesdays and Fridays from 2026/11/2
    // through 2026/12/14.
    EXPECT_EQ(next->Passed, c.Passed);
    // Unless the case names a UTC moment, the expected one is the first moment TestZone's clock
    // reads the next date and time, which for an hour read twice at FallBack is the earlier pass.
    const QDateTime moment =
        c.Moment.isValid()
            ? c.Moment
            : FirstMomentReading(QDate::fromString(c.NextDate, "yyyy/M/d"),
                                 QTime::fromString(c.NextTime, "HH:mm:ss"));
    EXPECT_EQ(next->Moment.toUTC(), moment.toUTC());
}

// At the jump, 02:30 on 10 April does not exist, so the daily alarm fires at the jump itself,
// 01:00 UTC, yet keeps 02:30 for the next day. An interval counts elapsed time: 01:30 at UTC+1 is
// 00:30 UTC, one hour later is 01:30 UTC, read as 03:30. At fall back, 00:45 UTC reads 02:45 on
// the first pass; thirty minutes on, 01:15 UTC, would read 02:15 a second time, so the next is
// 02:15 UTC, read as 03:15.
INSTANTIATE_TEST_SUITE_P(
    AlarmRepeat, NextOccurrenceTest,
    ::testing::Values(
        NextCase{"IntervalAcrossMidnight", 1, "0:45", "2026/12/12", "23:30:00",
                 Local(2026, 12, 12, 23, 30), "2026/12/13", "00:15:00", "0:45", 1},
        NextCase{"IntervalNotYetDue", 1, "0:45", "2026/12/12", "23:30:00",
                 Local(2026, 12, 12, 23, 0), "2026/12/12", "23:30:00", "0:45", 0},
        NextCase{"IntervalRunMissed", 1, "1:30", "2026/12/12", "08:00:00",
                 Local(2026, 12, 12, 12, 59, 59), "2026/12/12", "14:00:00", "1:30", 4},
        NextCase{"Daily", 2, "0:0", "2026/12/12", "08:00:00", Local(2026, 12, 12, 8, 0),
                 "2026/12/13", "08:00:00", "0:0", 1},
        NextCase{"DailyAYearBehind", 2, "0:0", "2026/1/1", "08:00:00", Local(2026, 12, 12, 9, 0),
                 "2026/12/13", "08:00:00", "0:0", 346},
        NextCase{"WeeklyMondayToWednesday", 3, "1,3,5", "2026/12/14", "09:00:00",
                 Local(2026, 12, 14, 9, 0), "2026/12/16", "09:00:00", "1,3,5", 1},
        NextCase{"WeekdaysFridayToMonday", 3, "1,2,3,4,5", "2026/12/18", "17:00:00",
                 Local(2026, 12, 18, 17, 0), "2026/12/21", "17:00:00", "1,2,3,4,5", 1},
        NextCase{"WeeklySixWeeksBehind", 3, "1,3,5", "2026/11/2", "09:00:00",
                 Local(2026, 12, 14, 10, 0), "2026/12/16", "09:00:00", "1,3,5", 19},
        NextCase{"MonthlyEndIntoShortMonth", 4, "0:0", "2027/1/31", "08:00:00",
                 Local(2027, 1, 31, 8, 0), "2027/2/28", "08:00:00", "31", 1},
        NextCase{"MonthlyBackToItsDay", 4, "31", "2027/2/28", "08:00:00",
                 Local(2027, 2, 28, 8, 0), "2027/3/31", "08:00:00", "0:0", 1},
        NextCase{"MonthlyIntoLeapFebruary", 4, "0:0", "2028/1/30", "08:00:00",
                 Local(2028, 1, 30, 8, 0), "2028/2/29", "08:00:00", "30", 1},
        NextCase{"MonthlyMonthsBehind", 4, "0:0", "2026/1/15", "10:00:00",
                 Local(2026, 6, 20, 12, 0), "2026/7/15", "10:00:00", "0:0", 6},
        NextCase{"YearlyLeapDayInACommonYear", 5, "0:0", "2028/2/29", "07:00:00",
                 Local(2028, 2, 29, 7, 0), "2029/2/28", "07:00:00", "29", 1},
        NextCase{"YearlyBackToTheLeapDay", 5, "29", "2031/2/28", "07:00:00",
                 Local(2031, 2, 28, 7, 0), "2032/2/29", "07:00:00", "0:0", 1},
        NextCase{"YearlyYearsBehind", 5, "0:0", "2020/12/12", "08:00:00",
                 Local(2026, 12, 12, 9, 0), "2027/12/12", "08:00:00", "0:0", 7},
        // 02:00 local (UTC+1) becomes 03:00 (UTC+2) at 01:00 UTC on 10 April.
        NextCase{"DailyIntoTheSkippedHourFiresAtTheJump", 2, "0:0", "2026/4/9", "02:30:00",
                 Local(2026, 4, 9, 2, 30), "2026/4/10", "02:30:00", "0:0", 1,
                 Utc(JumpForward, 1, 0)},
        NextCase{"DailyAfterTheSkippedHourKeepsItsTime", 2, "0:0", "2026/4/10", "02:30:00",
                 Utc(JumpForward, 1, 0), "2026/4/11", "02:30:00", "0:0", 1,
                 Utc(QDate(2026, 4, 11), 0, 30)},
        NextCase{"IntervalCountsElapsedTimeAcrossTheJump", 1, "1:0", "2026/4/10", "01:30:00",
                 Utc(JumpForward, 0, 30), "2026/4/10", "03:30:00", "1:0", 1,
                 Utc(JumpForward, 1, 30)},
        // 03:00 local (UTC+2) becomes 02:00 (UTC+1) at 01:00 UTC on 27 October.
        NextCase{"DailyInTheRepeatedHourFiresOnce", 2, "0:0", "2026/10/27", "02:30:00",
                 Utc(FallBack, 0, 30), "2026/10/28", "02:30:00", "0:0", 1,
                 Utc(QDate(2026, 10, 28), 1, 30)},
        NextCase{"IntervalLeavesOutTheRepeatedHoursSecondPass", 1, "0:30", "2026/10/27",
                 "02:45:00", Utc(FallBack, 0, 45), "2026/10/27", "03:15:00", "0:30", 1,
                 Utc(FallBack, 2, 15)}),
    [](const auto& info) { return std::string(info.param.Name); });

// None is expected for a one-shot Type 0, an unknown Type 9, a date the yyyy/M/d format cannot
// parse, and a daily alarm on 9999/12/31 checked after its time.
TEST(NextOccurrence, NoneForAOneShotOrUnreadableAlarm) {
    platform::SetShortDateFormat("yyyy/M/d");
    TLocalMoments moments;
    const QDateTime after = Local(2026, 12, 12, 8, 0);
    TAlarmData alarm = MakeAlarm("2026/12/12", "08:00:00");
    EXPECT_FALSE(NextOccurrence(alarm, after, moments));
    alarm.Type = 9;
    EXPECT_FALSE(NextOccurrence(alarm, after, moments));
    alarm.Type = 2;
    alarm.Date = "十二月";
    EXPECT_FALSE(NextOccurrence(alarm, after, moments));
    alarm.Date = "9999/12/31";
    EXPECT_FALSE(NextOccurrence(alarm, Local(9999, 12, 31, 9, 0), moments));
    platform::SetShortDateFormat(QString());
}

// A day that is already chosen comes back as is, as Tuesday 2026/12/15 shows, and a daily rule
// returns the day it is given unchanged.
TEST(FirstRepeatDay, IsTheFirstChosenWeekdayForAWeeklyRule) {
    const TRepeatRule weekdays = RepeatRuleOf(3, "1,2,3,4,5");
    EXPECT_EQ(FirstRepeatDay(weekdays, QDate(2026, 12, 12)), QDate(2026, 12, 14));  // Sat → Mon
    EXPECT_EQ(FirstRepeatDay(weekdays, QDate(2026, 12, 15)), QDate(2026, 12, 15));
    EXPECT_EQ(FirstRepeatDay(RepeatRuleOf(2, "0:0"), QDate(2026, 12, 12)), QDate(2026, 12, 12));
}

}  // namespace
