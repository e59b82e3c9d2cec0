#pragma once

// Alarms are set in local wall-clock time; the checker works in moments (instants). Where
// the two do not map one to one, on the days daylight-saving time begins or ends, an alarm
// takes the first moment at which the clock reads its time or has just passed it:
//
// - an ordinary day: the one moment the clock reads it;
// - the hour repeated when the clocks go back: the first of its two occurrences;
// - the hour skipped when the clocks go forward: the first second after the jump (an alarm
//   for 02:30 when the clocks jump from 02:00 to 03:00 comes due at 03:00:00).
//
// So every alarm has exactly one moment, which lies no earlier than its reading would.

#include <QDateTime>

// The first moment at which the local clock reads `date` `time` or has just passed it, as a
// local date and time; invalid for an invalid date or time.
QDateTime FirstMomentReading(const QDate& date, const QTime& time);
