/*
 * Tests TLumDateTime and its TLumDate and TLumTime parts decoded from a TDateTime, which counts
 * days from 1899-12-30 with the time of day as the fraction. Decoding rounds to the nearest
 * millisecond and then drops it. Comparisons work on whole seconds, with the date deciding before
 * the time. Copy and assignment are checked for what they change.
 */
#include <gtest/gtest.h>

#include "lum/LumDateTime.h"

namespace {

TDateTime At(int y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s, double ms = 0) {
    // The day number plus the milliseconds of the day over 86,400,000. For example, 12:00:00 adds
    // 0.5 to the date.
    return TDateTime(EncodeDate(y, mo, d) +
                     (((h * 60.0 + mi) * 60.0 + s) * 1000.0 + ms) / 86400000.0);
}

TLumDateTime Decode(TDateTime value) {
    TLumDateTime moment;
    moment = value;
    return moment;
}

struct DecodeCase {
    const char* Name;
    TDateTime Value;
    int Year;
    unsigned Month, Day, Hour, Minute, Second;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// 12:30:05.9996 rounds to 12:30:06.000 before the milliseconds are dropped, so the second becomes
// 6. 23:59:59.9997 rounds on into the next day.
TEST_P(DecodeTest, RoundsToTheMillisecondThenDropsIt) {
    const DecodeCase& c = GetParam();
    const TLumDateTime moment = Decode(c.Value);
    EXPECT_EQ(moment.Date.Year, c.Year);
    EXPECT_EQ(moment.Date.Month, c.Month);
    EXPECT_EQ(moment.Date.Day, c.Day);
    EXPECT_EQ(moment.Time.Hour, c.Hour);
    EXPECT_EQ(moment.Time.Minute, c.Minute);
    EXPECT_EQ(moment.Time.Second, c.Second);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DecodeTest,
    ::testing::Values(
        DecodeCase{"MillisecondDropped", At(2011, 6, 18, 12, 30, 5, 999), 2011, 6, 18, 12, 30, 5},
        DecodeCase{"RoundsUpIntoNextSecond", At(2011, 6, 18, 12, 30, 5, 999.6), 2011, 6, 18, 12, 30,
                   6},
        DecodeCase{"RoundsIntoNextDay", At(2011, 6, 18, 23, 59, 59, 999.7), 2011, 6, 19, 0, 0, 0},
        DecodeCase{"Zero", TDateTime(0.0), 1899, 12, 30, 0, 0, 0},
        DecodeCase{"PureTime", At(1899, 12, 30, 7, 8, 9), 1899, 12, 30, 7, 8, 9},
        DecodeCase{"PureDate", EncodeDate(2024, 2, 29), 2024, 2, 29, 0, 0, 0},
        DecodeCase{"FarFuture", At(9999, 12, 31, 23, 59, 59), 9999, 12, 31, 23, 59, 59},
        DecodeCase{"Year1", EncodeDate(1, 1, 1), 1, 1, 1, 0, 0, 0},
        // Before 1899-12-30 the day is the integer part, truncated, and the time the fraction.
        DecodeCase{"NegativeTruncatesTheDay", TDateTime(-1.25), 1899, 12, 29, 6, 0, 0},
        DecodeCase{"NegativeFractionOnly", TDateTime(-0.5), 1899, 12, 30, 12, 0, 0},
        DecodeCase{"NegativeWholeDay", TDateTime(-2.0), 1899, 12, 28, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LumDateTimeCompare, SameSecondIsEqualNextSecondIsNot) {
    // Milliseconds are dropped before comparing, so 50 ms and 950 ms into the same second are
    // equal.
    EXPECT_EQ(Decode(At(2011, 6, 18, 12, 30, 5, 50)), Decode(At(2011, 6, 18, 12, 30, 5, 950)));
    EXPECT_NE(Decode(At(2011, 6, 18, 12, 30, 5, 999)), Decode(At(2011, 6, 18, 12, 30, 6, 0)));
}

TEST(LumDateTimeCompare, DateDecidesBeforeTime) {
    const TLumDateTime earlier = Decode(At(2011, 6, 18, 23, 0, 0));
    const TLumDateTime later = Decode(At(2011, 6, 19, 1, 0, 0));
    EXPECT_TRUE(earlier < later);
    EXPECT_FALSE(later < earlier);
    EXPECT_TRUE(later > earlier);
}

template <class T>
void ExpectReflexiveOperators(const T& a) {
    // Because > is the negation of <, a value compares greater than itself. The same holds for the
    // date and time parts on their own.
    EXPECT_TRUE(a > a);  // `>` is "not earlier", equal values included
    EXPECT_FALSE(a < a);
    EXPECT_FALSE(a != a);
    EXPECT_TRUE(a == a);
}

TEST(LumDateTimeCompare, GreaterIsTheNegationOfLessForAllThree) {
    const TLumDateTime moment = Decode(At(2020, 1, 2, 3, 4, 5));
    ExpectReflexiveOperators(moment);
    ExpectReflexiveOperators(moment.Date);
    ExpectReflexiveOperators(moment.Time);
}

TEST(LumDateTimeCompare, YearComparesSigned) {
    TLumDate negative;
    negative.Year = -1;
    negative.Month = 1;
    negative.Day = 1;
    TLumDate positive;
    positive = EncodeDate(1, 1, 1);
    // Year is compared as a signed number, so year -1 comes before year 1.
    EXPECT_TRUE(negative < positive);
}

TEST(LumDateTimeCopy, CopyLeavesTheCalledValueAlone) {
    const TLumDateTime source = Decode(At(2001, 2, 3, 4, 5, 6));
    TLumDateTime dest = Decode(At(1999, 1, 1, 0, 0, 0));
    TLumDateTime third = Decode(At(2010, 10, 10, 10, 10, 10));
    const TLumDateTime thirdBefore = third;
    // Copy writes the source into the destination it is given and leaves the object it is called
    // on unchanged.
    third.Copy(source, dest);
    EXPECT_EQ(dest, source);
    EXPECT_EQ(third, thirdBefore);
}

TEST(LumDateTimeAssign, AssignmentReturnsTheNewValue) {
    TLumTime time;
    const TLumTime result = (time = At(1899, 12, 30, 1, 2, 3));
    EXPECT_EQ(result, time);
    // The assignment returns the new value. Only the time of day is kept, because the value's date
    // part is 1899-12-30, day zero.
    EXPECT_EQ(time.Second, 3);
}

}  // namespace
