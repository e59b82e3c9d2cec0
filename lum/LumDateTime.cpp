/*
 * Splits a TDateTime into a day number and a millisecond of the day, and fills date fields from
 * the first and time fields from the second. Comparisons go field by field, with the date deciding
 * before the time. Each assignment operator returns a copy of the object, not a reference to it.
 */
#include "lum/LumDateTime.h"

#include <cmath>
#include <cstdlib>
#include <tuple>

namespace lum {

DayAndMSec DecodeDayAndMSec(TDateTime Value) {
    // Rounding happens before the split, so 0.9999999999 becomes 86,400,000 ms and lands on the
    // next day at 00:00:00.
    const auto msecs = static_cast<std::int64_t>(std::llround(Value.Val * double(MSecsPerDay)));
    // For -1.25, msecs is -108,000,000 and day is -1; the remainder is -21,600,000, and abs turns
    // it into 21,600,000 ms, which is 06:00.
    const std::int64_t day = msecs / MSecsPerDay;  // C++ division truncates toward zero
    return {day, std::abs(msecs - day * MSecsPerDay)};
}

}  // namespace lum

TLumDate TLumDate::operator=(const TLumDate& Source) {
    Copy(Source, *this);
    return *this;
}

TLumDate TLumDate::operator=(const TDateTime& Value) {
    // Only the day number is used here, so the time of day never moves the date.
    const CivilDate civil = CivilFromDays(lum::DecodeDayAndMSec(Value).Day);
    Year = static_cast<std::int16_t>(civil.Year);
    Month = static_cast<std::uint16_t>(civil.Month);
    Day = static_cast<std::uint16_t>(civil.Day);
    return *this;
}

bool TLumDate::operator==(const TLumDate& Other) const {
    return Year == Other.Year && Month == Other.Month && Day == Other.Day;
}

bool TLumDate::operator<(const TLumDate& Other) const {
    return std::tie(Year, Month, Day) < std::tie(Other.Year, Other.Month, Other.Day);
}

void TLumDate::Copy(const TLumDate& Source, TLumDate& Dest) const {
    Dest.Year = Source.Year;
    Dest.Month = Source.Month;
    Dest.Day = Source.Day;
}

TLumTime TLumTime::operator=(const TLumTime& Source) {
    Copy(Source, *this);
    return *this;
}

TLumTime TLumTime::operator=(const TDateTime& Value) {
    // The millisecond is dropped, not rounded into the second.
    const std::int64_t seconds = lum::DecodeDayAndMSec(Value).MSec / 1000;
    // MSec is always below one day, so Hour stays under 24; 45,296,789 ms gives 45,296 s, which is
    // 12:34:56.
    Hour = static_cast<std::uint16_t>(seconds / 3600);
    Minute = static_cast<std::uint16_t>(seconds / 60 % 60);
    Second = static_cast<std::uint16_t>(seconds % 60);
    return *this;
}

bool TLumTime::operator==(const TLumTime& Other) const {
    return Hour == Other.Hour && Minute == Other.Minute && Second == Other.Second;
}

bool TLumTime::operator<(const TLumTime& Other) const {
    return std::tie(Hour, Minute, Second) < std::tie(Other.Hour, Other.Minute, Other.Second);
}

void TLumTime::Copy(const TLumTime& Source, TLumTime& Dest) const {
    Dest.Hour = Source.Hour;
    Dest.Minute = Source.Minute;
    Dest.Second = Source.Second;
}

TLumDateTime TLumDateTime::operator=(const TLumDateTime& Source) {
    Copy(Source, *this);
    return *this;
}

TLumDateTime TLumDateTime::operator=(const TDateTime& Value) {
    // Each field decodes Value on its own, and both use the same rounding, so date and time agree.
    Date = Value;
    Time = Value;
    return *this;
}

bool TLumDateTime::operator==(const TLumDateTime& Other) const {
    return Date == Other.Date && Time == Other.Time;
}

bool TLumDateTime::operator<(const TLumDateTime& Other) const {
    return Date < Other.Date || (Date == Other.Date && Time < Other.Time);
}

void TLumDateTime::Copy(const TLumDateTime& Source, TLumDateTime& Dest) const {
    Dest.Date = Source.Date;
    Dest.Time = Source.Time;
}
