#pragma once

// The alarm that "--add" asks for, written exactly as the alarm editor writes one: the date
// in the user's short date format, the time as "hh:mm:ss", Type and Interval for its repeat
// rule (0 and "0:0" without one), the sound file's full path as Music and an empty Image.

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "alarm/AlarmDataFile.h"
#include "alarm/AlarmRepeat.h"
#include "app/CommandLineOptions.h"

// "YYYY-MM-DD", or the date in the user's short date format. Raises ECommandLineError
// naming the text when it is no date (2026-02-30 included).
QDate DateFromOption(const QString& text);
// "HH:MM" or "HH:MM:SS" on the 24-hour clock.
QTime TimeFromOption(const QString& text);
// "90s", "45m", "1h30m", "2h5s": hours, minutes and seconds, each at most once and in that
// order; the total must be more than nothing. Returns seconds.
qint64 SecondsFromDuration(const QString& text);

// "daily", "weekdays", "weekly:1,3,5" (ISO weekdays, 1 Monday), "monthly", "yearly",
// "every:45m" (a duration of whole minutes, see SecondsFromDuration).
TRepeatRule RepeatFromOption(const QString& text);

struct TCommandLineAlarm {
    TAlarmData Alarm;
    QDateTime Moment;  // when it falls due, local time
};

// The alarm for the options: --in counts from `now` (to the second); otherwise --time on
// --date, or on today's date when --date is missing, as the editor starts with today's date.
// With --repeat the alarm starts at the first occurrence of its rule from that moment on
// that is still to come (a weekly one on its first chosen day).
// Raises ECommandLineError when the options do not name one moment, or name a sound file
// that does not exist.
TCommandLineAlarm MakeCommandLineAlarm(const TAddOptions& options, const QDateTime& now);
