#include "alarm/LocalMoment.h"

#include <algorithm>

namespace {

// What the local clock reads at the moment `instant`, as a plain date and time.
QDateTime ReadingAt(const QDateTime& instant) {
    const QDateTime local = instant.toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

// The moment at which a clock reading `wanted` would be, were the clock `offsetSecs` ahead
// of UTC.
QDateTime MomentWithOffset(const QDateTime& wanted, int offsetSecs) {
    return wanted.addSecs(-offsetSecs);
}

}  // namespace

QDateTime FirstMomentReading(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid()) {
        return {};
    }
    // The reading as a plain date and time (UTC stands for "no zone" here).
    const QDateTime wanted(date, time, Qt::UTC);
    // The clock's offsets a day either side: every change of rule on the day lies between.
    const int offsetBefore = wanted.addDays(-1).toLocalTime().offsetFromUtc();
    const int offsetAfter = wanted.addDays(1).toLocalTime().offsetFromUtc();
    const QDateTime earlier = MomentWithOffset(wanted, std::max(offsetBefore, offsetAfter));
    const QDateTime later = MomentWithOffset(wanted, std::min(offsetBefore, offsetAfter));
    // The earlier of the moments at which the clock shows the reading (two in a repeated
    // hour, one on an ordinary day).
    for (const QDateTime& candidate : {earlier, later}) {
        if (ReadingAt(candidate) == wanted) {
            return candidate;
        }
    }
    // A skipped reading: the clock jumps over it between the two candidates. Find the first
    // second after the jump, when the clock reads later than wanted for the first time.
    qint64 low = earlier.toSecsSinceEpoch();  // reads before `wanted`
    qint64 high = later.toSecsSinceEpoch();   // reads after it
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        if (ReadingAt(QDateTime::fromSecsSinceEpoch(middle, Qt::UTC)) > wanted) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return QDateTime::fromSecsSinceEpoch(high, Qt::UTC);
}

QDateTime TLocalMoments::FirstMomentReading(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid()) {
        return {};
    }
    if (const std::optional<int> offset = SteadyOffset(date)) {
        return MomentWithOffset(QDateTime(date, time, Qt::UTC), *offset);
    }
    return ::FirstMomentReading(date, time);
}

std::optional<int> TLocalMoments::SteadyOffset(const QDate& date) {
    const auto known = FSteadyOffsets.constFind(date);
    if (known != FSteadyOffsets.constEnd()) {
        return *known;
    }
    // Offsets a day either side of the day: equal, no change of rule touches it (clocks
    // never change twice in three days).
    const int before = QDateTime(date.addDays(-1), QTime(0, 0), Qt::UTC).toLocalTime().offsetFromUtc();
    const int after = QDateTime(date.addDays(2), QTime(0, 0), Qt::UTC).toLocalTime().offsetFromUtc();
    const std::optional<int> steady = before == after ? std::optional<int>(before) : std::nullopt;
    FSteadyOffsets.insert(date, steady);
    return steady;
}
