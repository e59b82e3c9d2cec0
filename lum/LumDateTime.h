#pragma once

// Calendar date, time of day to the second, and both: assigned from a TDateTime and
// compared field by field, so two moments in the same second of the same day are equal.
// `>` is the negation of `<`, so a > a holds. A value never assigned reads as all zeros.

#include <cstdint>

#include "platform/DateTime.h"

namespace lum {

// A value rounded to the nearest millisecond and split as the library reads it: the day
// number is the integer part, truncated toward zero, and the time of day the fraction's
// absolute value, so -1.25 is 1899-12-29 06:00.
DayAndMSec DecodeDayAndMSec(TDateTime Value);

}  // namespace lum

class TLumDate final {
public:
    std::int16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;

    TLumDate() = default;
    TLumDate(const TLumDate&) = default;

    TLumDate operator=(const TLumDate& Source);
    TLumDate operator=(const TDateTime& Value);
    bool operator==(const TLumDate& Other) const;
    bool operator!=(const TLumDate& Other) const { return !(*this == Other); }
    bool operator<(const TLumDate& Other) const;
    bool operator>(const TLumDate& Other) const { return !(*this < Other); }
    void Copy(const TLumDate& Source, TLumDate& Dest) const;
};

class TLumTime final {
public:
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;

    TLumTime() = default;
    TLumTime(const TLumTime&) = default;

    TLumTime operator=(const TLumTime& Source);
    TLumTime operator=(const TDateTime& Value);
    bool operator==(const TLumTime& Other) const;
    bool operator!=(const TLumTime& Other) const { return !(*this == Other); }
    bool operator<(const TLumTime& Other) const;
    bool operator>(const TLumTime& Other) const { return !(*this < Other); }
    void Copy(const TLumTime& Source, TLumTime& Dest) const;
};

class TLumDateTime final {
public:
    TLumDate Date;
    TLumTime Time;

    TLumDateTime() = default;
    TLumDateTime(const TLumDateTime&) = default;

    TLumDateTime operator=(const TLumDateTime& Source);
    TLumDateTime operator=(const TDateTime& Value);
    bool operator==(const TLumDateTime& Other) const;
    bool operator!=(const TLumDateTime& Other) const { return !(*this == Other); }
    bool operator<(const TLumDateTime& Other) const;
    bool operator>(const TLumDateTime& Other) const { return !(*this < Other); }
    void Copy(const TLumDateTime& Source, TLumDateTime& Dest) const;
};
