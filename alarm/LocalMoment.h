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
#include <QHash>
#include <optional>

// The first moment at which the local clock reads `date` `time` or has just passed it, in
// UTC (compare it with other moments; its fields are not the reading); invalid for an
// invalid date or time.
QDateTime FirstMomentReading(const QDate& date, const QTime& time);

// The same for many readings: remembers, per day, the clock's offset when its rules do not
// change near that day, so that a long list costs a few conversions per distinct day rather
// than several per alarm. Short-lived (one pass, one plan): the zone may change meanwhile.
class TLocalMoments final {
public:
    QDateTime FirstMomentReading(const QDate& date, const QTime& time);

private:
    // The offset in force all day, or none when the rules change within a day of it.
    std::optional<int> SteadyOffset(const QDate& date);

    QHash<QDate, std::optional<int>> FSteadyOffsets;
};
