#pragma once

// Repeating alarms: the rule an alarm's Type and Interval give, and its occurrences. The
// file always holds the next due occurrence in Date and Time, so a reader that knows only
// one-shot alarms still sees a valid alarm; the rule says which occurrences follow it.
//
// Type  Interval                  occurrences after the one in Date/Time
// 0     ignored                   none (a one-shot alarm)
// 1     "H:M", at least "0:1"     every H hours M minutes of elapsed time
// 2     "0:0"                     the same local time every day
// 3     "1,2,3,4,5"               the same local time on those ISO weekdays (1 Monday)
// 4     "0:0" or a day "31"       every month on that day (the month's last when it has
//                                 fewer); "0:0" means the day of Date
// 5     "0:0" or a day "29"       every year on Date's month and that day (the same rule)
//
// A day number is written into Interval only while Date shows a shorter month's last day
// instead of it (31 January moved to 28 February), so the day is not lost. Local-time kinds
// take their moment as LocalMoment.h says: a time the clocks skip fires at the jump, a time
// they repeat fires once. Any other Type, or an Interval that does not read, makes a one-shot
// alarm whose Type and Interval everyone keeps as they are.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <cstdint>
#include <optional>

#include "alarm/AlarmDataFile.h"
#include "alarm/LocalMoment.h"

enum class TRepeatKind : std::int16_t {
    Once = 0,
    Every = 1,
    Daily = 2,
    Weekly = 3,
    Monthly = 4,
    Yearly = 5,
};

struct TRepeatRule {
    TRepeatKind Kind = TRepeatKind::Once;
    int Minutes = 0;            // Every: the interval
    std::uint8_t Weekdays = 0;  // Weekly: bit d - 1 for ISO weekday d
    int AnchorDay = 0;          // Monthly, Yearly: the day wanted; 0 for the day of Date

    bool Repeats() const { return Kind != TRepeatKind::Once; }
    bool operator==(const TRepeatRule&) const = default;
};

// The rule of a Type and an Interval; Once for Type 0 and for values this program cannot
// read (see Readable).
TRepeatRule RepeatRuleOf(std::int16_t type, const QString& interval);
TRepeatRule RepeatRuleOf(const TAlarmData& alarm);
// Whether the values read as a rule: Type 0 with any Interval, or Types 1 to 5 with an
// Interval of their form. Values that do not are kept unchanged by every writer.
bool RepeatReadable(std::int16_t type, const QString& interval);

// The days' one-character names, Monday first: 一 二 三 四 五 六 日.
extern const QStringView WeekdayNames[7];

// The Type and Interval that store a rule.
std::int16_t RepeatType(const TRepeatRule& rule);
QString RepeatInterval(const TRepeatRule& rule);

// The rule in words, for the list's tooltip and the command line's list: "不重复", "每天",
// "每周一至五", "每隔 45 分钟", "每月 31 日", "每年 2 月 29 日". `date` is the alarm's date
// (the day of a monthly or yearly rule without a day of its own).
QString RepeatWords(const TRepeatRule& rule, const QDate& date);
// The same for an alarm as stored.
QString RepeatWords(const TAlarmData& alarm);

// For a repeating alarm whose occurrences passed unseen, its rule and how many passed, as
// "（每天，错过 3 次）"; empty for a one-shot alarm.
QString PassedOccurrencesWords(const TAlarmData& alarm, qint64 passed);

// The first day on or after `day` that the rule allows to begin on: for a weekly rule the
// first chosen weekday, otherwise `day` itself.
QDate FirstRepeatDay(const TRepeatRule& rule, const QDate& day);

// A repeating alarm moved on to a later occurrence.
struct TNextOccurrence {
    // The alarm with Date (in the user's short date format) and Time (as "hh:mm:ss" for an
    // interval; other kinds keep their time of day) at the occurrence, and Interval holding
    // the day a monthly or yearly rule had to cut short.
    TAlarmData Alarm;
    QDateTime Moment;   // of that occurrence, in UTC
    qint64 Passed = 0;  // occurrences from the stored one on that lie at or before `after`
};

// The first occurrence of a repeating alarm due after `after`, counting the one in its Date
// and Time as the first. None when the alarm does not repeat, its date or time does not
// read, or the calendar runs out.
std::optional<TNextOccurrence> NextOccurrence(const TAlarmData& alarm, const QDateTime& after,
                                              TLocalMoments& moments);
