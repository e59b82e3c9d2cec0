/*
 * Tests the date and time text helpers: the short date format, taken from the system or set by a
 * test; widening of two-digit-year formats; and StrToDateTime, which reads fields in the order the
 * format gives and rejects bad text with an EConvertError that quotes it. Tests that set a format
 * rely on the fixture's TearDown to restore the system's, so no format carries over into the next
 * test. The last test checks that text written by DateTimeToStr reads back to the same second
 * under three formats.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "lum/LumDateTime.h"
#include "platform/DateTimeText.h"

namespace {

// Puts the system's own format back after each test.
class DateTimeTextTest : public ::testing::Test {
protected:
    // An empty format restores the system's own, so each test starts from the same state whatever
    // it set.
    void TearDown() override { platform::SetShortDateFormat(QString()); }
};

TEST_F(DateTimeTextTest, CLocaleFallsBackToYearMonthDay) {
    // The expected "yyyy/M/d" holds only under the C locale, so the test is skipped on any other.
    if (QLocale::system().language() != QLocale::C) {
        GTEST_SKIP() << "the test environment sets LC_ALL=C";
    }
    EXPECT_EQ(platform::ShortDateFormat(), "yyyy/M/d");
}

// Only a two-digit "yy" is widened to "yyyy"; a format that already has four year digits comes
// back unchanged.
TEST_F(DateTimeTextTest, TwoDigitYearFormatsAreWidened) {
    EXPECT_EQ(platform::WidenedDateFormat("M/d/yy"), "M/d/yyyy");
    EXPECT_EQ(platform::WidenedDateFormat("dd.MM.yy"), "dd.MM.yyyy");
    EXPECT_EQ(platform::WidenedDateFormat("yyyy/M/d"), "yyyy/M/d");
    EXPECT_EQ(
        platform::WidenedDateFormat(
            QLocale(QLocale::English, QLocale::UnitedStates).dateFormat(QLocale::ShortFormat)),
        "M/d/yyyy");
}

struct ParseCase {
    const char* Format;
    const char* Text;
    int Year;  // 0: only a time is expected (the date 1899-12-30)
    unsigned Month, Day, Hour, Minute, Second;
};

class ParseTest : public DateTimeTextTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, ReadsFieldsInTheFormatsOrder) {
    const ParseCase& c = GetParam();
    platform::SetShortDateFormat(c.Format);
    TLumDateTime moment;
    moment = StrToDateTime(QString::fromUtf8(c.Text));
    // A Year of 0 in the case stands for "time only", so the expected date becomes 1899-12-30, the
    // date a pure time decodes to.
    EXPECT_EQ(moment.Date.Year, c.Year ? c.Year : 1899) << c.Text;
    EXPECT_EQ(moment.Date.Month, c.Year ? c.Month : 12u) << c.Text;
    EXPECT_EQ(moment.Date.Day, c.Year ? c.Day : 30u) << c.Text;
    EXPECT_EQ(moment.Time.Hour, c.Hour) << c.Text;
    EXPECT_EQ(moment.Time.Minute, c.Minute) << c.Text;
    EXPECT_EQ(moment.Time.Second, c.Second) << c.Text;
}

// These cases show that leading zeros, surrounding blanks and a '-' separator are accepted, that
// "11" is read as 2011, and that milliseconds are dropped. Under "dd.MM.yyyy", "8.6.11" is read
// day first: 8 June 2011.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    ::testing::Values(ParseCase{"yyyy/M/d", "2011/6/18", 2011, 6, 18, 0, 0, 0},
                      ParseCase{"yyyy/M/d", "2011/06/08", 2011, 6, 8, 0, 0, 0},
                      ParseCase{"yyyy/M/d", "  2011-6-18  ", 2011, 6, 18, 0, 0, 0},
                      ParseCase{"yyyy/M/d", "2011/6/18 12:30:05", 2011, 6, 18, 12, 30, 5},
                      ParseCase{"yyyy/M/d", "2011/6/18 7:05", 2011, 6, 18, 7, 5, 0},
                      ParseCase{"yyyy/M/d", "2024/2/29", 2024, 2, 29, 0, 0, 0},
                      ParseCase{"yyyy/M/d", "11/6/18", 2011, 6, 18, 0, 0, 0},
                      ParseCase{"yyyy/M/d", "12:30:05", 0, 0, 0, 12, 30, 5},
                      ParseCase{"yyyy/M/d", "23:59:59.999", 0, 0, 0, 23, 59, 59},
                      ParseCase{"yyyy/M/d", "00:00:00", 0, 0, 0, 0, 0, 0},
                      ParseCase{"dd.MM.yyyy", "18.06.2011", 2011, 6, 18, 0, 0, 0},
                      ParseCase{"dd.MM.yyyy", "8.6.11 01:02:03", 2011, 6, 8, 1, 2, 3},
                      ParseCase{"M/d/yyyy", "6/18/2011", 2011, 6, 18, 0, 0, 0},
                      ParseCase{"yyyy年M月d日", "2011年6月18日", 2011, 6, 18, 0, 0, 0}));

class RejectTest : public DateTimeTextTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RejectTest, RaisesAConversionErrorNamingTheText) {
    platform::SetShortDateFormat("yyyy/M/d");
    const QString text = QString::fromUtf8(GetParam());
    try {
        StrToDateTime(text);
        FAIL() << "accepted " << GetParam();
    } catch (const EConvertError& error) {
        // The message has to quote the rejected text between the curly quotes “ and ”, so an empty
        // or blank input can still be seen in it.
        EXPECT_TRUE(error.Message.contains(u'“' + text + u'”')) << error.Message.toStdString();
    }
}

// The rejected texts cover month 13, 30 February, 29 February in 2023 (not a leap year), a missing
// or extra date field, hour 24, minute 60, second 61, a trailing word, three- and five-digit
// years, and a three-digit month.
INSTANTIATE_TEST_SUITE_P(Texts, RejectTest,
                         ::testing::Values("", "   ", "abc", "2011/13/1", "2011/2/30", "2023/2/29",
                                           "2011/6", "2011/6/18/1", "2011/6/18 24:00:00",
                                           "2011/6/18 12:60", "12:30:61", "12:", "2011/6/18 x",
                                           "201/6/18", "20111/6/18", "2011/123/1"));

TEST_F(DateTimeTextTest, WrittenTextsReadBack) {
    for (const char* format : {"yyyy/M/d", "dd.MM.yyyy", "M/d/yyyy"}) {
        platform::SetShortDateFormat(format);
        const TDateTime moment(EncodeDate(2026, 1, 9) + EncodeTime(8, 7, 6));
        EXPECT_EQ(TimeToStr(moment), "08:07:06");
        TLumDateTime written, read;
        written = moment;
        // The round trip compares whole seconds, so the date and time must both survive the format
        // in use.
        read = StrToDateTime(DateTimeToStr(moment));
        EXPECT_EQ(read, written) << format << " " << DateTimeToStr(moment).toStdString();
    }
    platform::SetShortDateFormat("yyyy/M/d");
    // Under "yyyy/M/d" the date is written without padding ("2026/1/9"), while TimeToStr above
    // pads each field ("08:07:06").
    EXPECT_EQ(DateToStr(EncodeDate(2026, 1, 9)), "2026/1/9");
}

}  // namespace
