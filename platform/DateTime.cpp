/*
 * Bridges TDateTime day counts and QDateTime through the header's civil-day arithmetic, and builds
 * date-only and time-only values.
 */
#include "platform/DateTime.h"

TDateTime TDateTime::FromQDateTime(const QDateTime& moment) {
    const QDate date = moment.date();
    const std::int64_t day = DaysFromCivil(date.year(), date.month(), date.day());
    const double fraction = moment.time().msecsSinceStartOfDay() / double(MSecsPerDay);
    return TDateTime(double(day) + fraction);
}

QDateTime TDateTime::ToQDateTime() const {
    // Rounds to the millisecond before splitting, so a value a fraction of a millisecond before
    // midnight becomes 00:00 of the next day.
    const DayAndMSec split = SplitToMSecs(*this);
    const CivilDate civil = CivilFromDays(split.Day);
    return QDateTime(QDate(int(civil.Year), int(civil.Month), int(civil.Day)),
                     QTime::fromMSecsSinceStartOfDay(int(split.MSec)));
}

TDateTime EncodeDate(int year, unsigned month, unsigned day) {
    return TDateTime(double(DaysFromCivil(year, month, day)));
}

TDateTime EncodeTime(unsigned hour, unsigned minute, unsigned second, unsigned msec) {
    // 13:30:15.250 gives 48615250 ms, about 0.5627 of a day.
    const std::int64_t msecs = ((hour * 60 + minute) * 60 + second) * 1000LL + msec;
    return TDateTime(double(msecs) / double(MSecsPerDay));
}
