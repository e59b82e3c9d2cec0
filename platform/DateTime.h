#pragma once

// TDateTime: a moment as a day count since 1899-12-30, the fraction being the time of day.
// The alarm file, the date/time texts and the field-by-field comparisons all rest on this
// representation, so it is kept as the plain double it has always been.

#include <QDateTime>
#include <cmath>
#include <cstdint>

struct TDateTime {
    double Val = 0.0;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double value) : Val(value) {}
    constexpr operator double() const { return Val; }

    static TDateTime FromQDateTime(const QDateTime& moment);
    // Local date and time of the value, to the millisecond.
    QDateTime ToQDateTime() const;
};

constexpr std::int64_t MSecsPerDay = 86'400'000;

// Day number (days since 1899-12-30) of a proleptic Gregorian date, and back.
constexpr std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468 + 25569;
}

struct CivilDate {
    std::int64_t Year;
    unsigned Month;
    unsigned Day;
};

constexpr CivilDate CivilFromDays(std::int64_t days) {
    days += 719468 - 25569;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
    return {year, month, day};
}

constexpr bool IsLeapYear(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr unsigned DaysInMonth(std::int64_t year, unsigned month) {
    constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
}

// A value rounded to the nearest millisecond, split into its day number and the millisecond
// of that day. Date and time are both taken from the one rounded instant.
struct DayAndMSec {
    std::int64_t Day;
    std::int64_t MSec;
};

inline DayAndMSec SplitToMSecs(TDateTime value) {
    const auto msecs = static_cast<std::int64_t>(std::llround(value.Val * double(MSecsPerDay)));
    std::int64_t day = msecs / MSecsPerDay;
    if (msecs % MSecsPerDay < 0) {
        --day;
    }
    return {day, msecs - day * MSecsPerDay};
}

TDateTime EncodeDate(int year, unsigned month, unsigned day);
TDateTime EncodeTime(unsigned hour, unsigned minute, unsigned second, unsigned msec = 0);
