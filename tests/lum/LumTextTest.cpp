/*
 * Tests the lum text helpers: hex and URL encoding, string replacement, delimited lists, binary
 * digits, truth values, calendar arithmetic, SQL statement builders and the clipboard. Most tests
 * are tables of inputs and expected outputs run in a loop, with the input streamed into the
 * failure message so the failing row can be found. Some helpers signal bad input by throwing a
 * bare int rather than an exception object; ThrownInt catches that int so the tests can compare
 * its value.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <climits>
#include <functional>

#include "QtPrinters.h"
#include "lum/LumText.h"

namespace {

// Runs the call and gives back the int it threw, or nothing when it returned.
std::optional<int> ThrownInt(const std::function<void()>& call) {
    try {
        call();
    } catch (int thrown) {
        // Any other exception type passes through to gtest and fails the test.
        return thrown;
    }
    return std::nullopt;
}

TEST(HexDigits, CharToHexWritesTheHighFourBitsFirstInCapitals) {
    const struct {
        unsigned char Byte;
        const char* Hex;
    } cases[] = {{0x00, "00"}, {0x0A, "0A"}, {0x3C, "3C"}, {0xA0, "A0"}, {0xFF, "FF"}, {'a', "61"}};
    for (const auto& c : cases) {
        // Bytes above 0x7F, such as 0xA0 and 0xFF, arrive as negative chars and must still give
        // exactly two digits.
        EXPECT_EQ(lum::CharToHex(static_cast<char>(c.Byte)), QString::fromLatin1(c.Hex)) << c.Hex;
    }
}

TEST(HexDigits, HexCharToCharReadsBackEveryByteInEitherCase) {
    // Round trip over all 256 byte values, feeding back both the capital digits and their
    // lower-case form.
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray upper = lum::CharToHex(static_cast<char>(byte)).toLatin1();
        const QByteArray lower = upper.toLower();
        EXPECT_EQ(static_cast<unsigned char>(lum::HexCharToChar(upper[0], upper[1])), byte);
        EXPECT_EQ(static_cast<unsigned char>(lum::HexCharToChar(lower[0], lower[1])), byte);
    }
}

TEST(HexDigits, HexCharToCharThrowsTheIntZeroForAnyOtherCharacter) {
    // Each pair holds a non-hex character, including those just outside the ranges: '/' before
    // '0', ':' after '9', '@' before 'A' and 'G' after 'F'.
    const std::pair<char, char> cases[] = {{'G', '0'}, {'0', 'g'}, {' ', '1'}, {'1', '\0'},
                                           {'x', 'y'}, {'/', '0'}, {'0', ':'}, {'@', 'A'}};
    for (const auto& [high, low] : cases) {
        EXPECT_EQ(ThrownInt([&] { lum::HexCharToChar(high, low); }), 0) << high << low;
    }
}

TEST(HexText, ByteOverloadPutsTheSeparatorOnlyBetweenBytes) {
    const struct {
        QByteArray Bytes;
        char Separator;
        QByteArray Hex;
    } cases[] = {
        {"AB", ' ', "41 42"},
        {"A", ' ', "41"},
        {"", ' ', ""},
        {"abc", '-', "61-62-63"},
        {QByteArray("\x00\xff", 2), '\0', "00FF"},
    };
    // A '\0' separator writes nothing between bytes, so the bytes 0x00 and 0xFF give 00FF.
    for (const auto& c : cases) {
        EXPECT_EQ(lum::StrToHex(c.Bytes, c.Separator), c.Hex) << c.Hex.constData();
    }
}

TEST(HexText, WideOverloadWritesEachUnitLowByteFirst) {
    const struct {
        QString Text;
        char16_t Separator;
        QString Hex;
    } cases[] = {
        {"A", u' ', "41 00"},
        {"AB", u'-', "41-00-42-00"},
        {QStringLiteral("澄"), u'\0', "846F"},  // U+6F84
        {"", u' ', ""},
        {"A", u'，', QStringLiteral("41，00")},
    };
    // Each UTF-16 unit is written as two bytes, low first, so U+6F84 gives 84 then 6F; the
    // separator goes between every byte, even the two bytes of one unit.
    for (const auto& c : cases) {
        EXPECT_EQ(lum::StrToHex(c.Text, c.Separator), c.Hex) << c.Hex.toStdString();
    }
}

TEST(UrlEncoding, EveryByteBecomesPercentAndTwoCapitalDigits) {
    const struct {
        QByteArray Bytes;
        QByteArray Encoded;
    } cases[] = {
        {"", ""},
        {"ab", "%61%62"},
        {" ", "%20"},
        {"a b+/", "%61%20%62%2B%2F"},
        {QStringLiteral("澄").toUtf8(), "%E6%BE%84"},
    };
    // Every byte is escaped, letters and digits included; UTF-8 input gives one escape per byte,
    // three for the one character here.
    for (const auto& c : cases) {
        EXPECT_EQ(lum::UrlEncode(c.Bytes), c.Encoded) << c.Encoded.constData();
    }
}

TEST(Replacing, ScansLeftToRightWithoutOverlapsOrRescanning) {
    const struct {
        QString Text, Search, Replacement, Result;
    } cases[] = {
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "x", "xa"},
        {"aXbX", "X", "XX", "aXXbXX"},  // the replacement holds the search text
        {"abc", "", "z", "abc"},
        {"ABab", "ab", "x", "ABx"},
        {"a-b-c", "-", "", "abc"},
        {"", "a", "b", ""},
        {QStringLiteral("澄川澄川"), QStringLiteral("川"), QStringLiteral("江"),
         QStringLiteral("澄江澄江")},
    };
    // Matches are found left to right and the scan resumes after each replacement, so "aaa" with
    // "aa" gives "xa"; the search is case sensitive and an empty search changes nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(lum::Replace(c.Text, c.Search, c.Replacement), c.Result) << c.Text.toStdString();
    }
}

TEST(Wrapping, AppendStrPutsTheWrapperOnBothSides) {
    EXPECT_EQ(lum::AppendStr("abc", "'"), "'abc'");
    EXPECT_EQ(lum::AppendStr("", "\""), "\"\"");
    EXPECT_EQ(lum::AppendStr("x", "--"), "--x--");
}

TEST(DelimitedLists, GetDelimiterTextFollowsTheStringListRules) {
    const struct {
        QString Text;
        char16_t Delimiter;
        QStringList Items;
    } cases[] = {
        {"a,b,c", u',', {"a", "b", "c"}},
        {"a, b ,c", u',', {"a", "b", "c"}},
        {"a b,c", u',', {"a", "b", "c"}},  // blanks separate too
        {"\"a b\",c", u',', {"a b", "c"}},
        {"\"say \"\"hi\"\"\",x", u',', {"say \"hi\"", "x"}},
        {"\"open", u',', {"open"}},
        {"a,,b", u',', {"a", "", "b"}},
        {"a,b,", u',', {"a", "b", ""}},
        {",a", u',', {"", "a"}},
        {"a;b,c", u';', {"a", "b,c"}},
        {"", u',', {}},
        {"   ", u',', {}},
        {QStringLiteral("澄川|定时器"), u'|', {QStringLiteral("澄川"), QStringLiteral("定时器")}},
    };
    for (const auto& c : cases) {
        // The list starts with a leftover item to show that GetDelimiterText clears it first;
        // quoted items keep blanks, doubled quotes stand for one, an unclosed quote runs to the
        // end, and blank-only text gives an empty list.
        QStringList list{"left over"};
        lum::GetDelimiterText(&list, c.Text, c.Delimiter);
        EXPECT_EQ(list, c.Items) << c.Text.toStdString();
    }
}

TEST(DelimitedLists, SetDelimiterTextJoinsWithoutQuotingOrTrailingDelimiter) {
    const struct {
        QStringList Items;
        char16_t Delimiter;
        QString Text;
    } cases[] = {
        {{}, u',', ""},
        {{"only"}, u',', "only"},
        {{"a", "b c", "d"}, u',', "a,b c,d"},
        {{"a,b", "\"q\""}, u';', "a,b;\"q\""},
    };
    // Each case is copied because SetDelimiterText takes a non-const list pointer.
    for (auto c : cases) {
        EXPECT_EQ(lum::SetDelimiterText(&c.Items, c.Delimiter), c.Text) << c.Text.toStdString();
    }
}

TEST(BinaryDigits, BitToIntReadsMostSignificantFirstIn32BitArithmetic) {
    const struct {
        QString Bits;
        int Value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"1", 1},
        {"0011", 3},
        {"1010", 10},
        {QString(31, u'1'), INT_MAX},
        {"1" + QString(31, u'0'), INT_MIN},
        {QString(32, u'1'), -1},
        {"1" + QString(32, u'0'), 0},  // only the last 32 digits count
        {"11" + QString(32, u'0') + "101", 5},
    };
    // Each digit shifts the value one place left in 32-bit arithmetic, so only the last 32 digits
    // survive: "11", then 32 zeros, then "101" gives 5.
    for (const auto& c : cases) {
        EXPECT_EQ(lum::BitToInt(c.Bits), c.Value) << c.Bits.toStdString();
    }
}

TEST(BinaryDigits, BitToIntThrowsTheIntMinusOneForAnyOtherCharacter) {
    // Spaces, a 0b prefix and a sign all count as bad characters.
    for (const QString bits : {"101x", "2", " 1", "1 ", "0b1", "-1"}) {
        EXPECT_EQ(ThrownInt([&] { lum::BitToInt(bits); }), -1) << bits.toStdString();
    }
}

TEST(TruthValues, PowersOfTwoInTwosComplement) {
    const std::pair<int, bool> cases[] = {
        {0, false},      {1, true},        {2, true},   {4, true},   {6, false},     {1024, true},
        {INT_MIN, true}, {INT_MAX, false}, {-1, false}, {-2, false}, {1 << 30, true}};
    // True when exactly one bit of the 32-bit pattern is set, so INT_MIN, which has only the sign
    // bit, counts, while 0, -1, -2 and INT_MAX do not.
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(lum::Is2N(number), expected) << number;
    }
}

TEST(TruthValues, CharactersAndIntegers) {
    EXPECT_EQ(lum::BoolToInt(true), 1);
    EXPECT_EQ(lum::BoolToInt(false), 0);
    EXPECT_EQ(lum::BoolToChar(true), '1');
    EXPECT_EQ(lum::BoolToChar(false), '0');
    // Only '0' is false; every other character, '\0' and 'F' included, is true.
    EXPECT_FALSE(lum::CharToBool('0'));
    for (const char c : {'1', '\0', 'F', 'f', ' ', 'N'}) {
        EXPECT_TRUE(lum::CharToBool(c)) << int(c);
    }
}

TEST(Calendar, MonthDaysFollowsTheGregorianLeapYears) {
    const struct {
        int Year;
        unsigned Month, Day;
        int Days;
    } cases[] = {
        {2000, 2, 15, 29},  {1900, 2, 1, 28},  {2024, 2, 29, 29}, {2023, 2, 28, 28},
        {2100, 2, 3, 28},   {2026, 4, 30, 30}, {2026, 1, 1, 31},  {2026, 12, 31, 31},
        {1899, 12, 30, 31}, {1850, 6, 1, 30},
    };
    // The century rules are covered: 2000 is a leap year, 1900 and 2100 are not; rows before 1900
    // are included as well.
    for (const auto& c : cases) {
        const TDateTime date = EncodeDate(c.Year, c.Month, c.Day);
        EXPECT_EQ(lum::MonthDays(date), c.Days) << c.Year << "-" << c.Month;
        // Adding 0.75 of a day, which is 18:00, must not change the month found, so the time part
        // is ignored.
        EXPECT_EQ(lum::MonthDays(TDateTime(date + 0.75)), c.Days) << "with a time of day";
    }
}

TEST(Calendar, PlusTimeAddsHoursMinutesAndSecondsOfAnySign) {
    const TDateTime t(EncodeDate(2026, 12, 12) + EncodeTime(8, 0, 0));
    // Time is added as a fraction of a day: 1 h 30 min is 1.5 / 24 = 0.0625, and 90 minutes gives
    // the same.
    EXPECT_EQ(lum::PlusTime(t, 1, 30, 0).Val, t.Val + 0.0625);
    EXPECT_EQ(lum::PlusTime(t, 0, 90, 0).Val, t.Val + 0.0625);
    EXPECT_EQ(lum::PlusTime(t, 48, 0, 0).Val, t.Val + 2);
    EXPECT_EQ(lum::PlusTime(t, 0, 0, 86400).Val, t.Val + 1);
    EXPECT_EQ(lum::PlusTime(t, 0, 0, 0).Val, t.Val);
    EXPECT_DOUBLE_EQ(lum::PlusTime(t, -1, 0, 0).Val, t.Val - 1.0 / 24);
    // Parts of different signs are summed: 1 h minus 60 min plus 30 s leaves 30 seconds, 30 /
    // 86400 of a day.
    EXPECT_DOUBLE_EQ(lum::PlusTime(t, 1, -60, 30).Val, t.Val + 30.0 / 86400);
}

// Lists for the SQL builders, kept alive for the call.
struct SqlCase {
    const char* Name;
    std::function<QString()> Build;
    QString Statement;
};

TEST(SqlStatements, BuildersWriteTheFixedPiecesAndQuoteEveryValue) {
    QStringList ab{"a", "b"}, a{"a"}, name{"name"}, abc{"a", "b", "c"};
    QStringList v12{"1", "2"}, vx{"x"}, quote{"O'Brien"}, attack{"x'); DROP TABLE t; --"};
    QStringList its{"it's"}, twoQuotes{"''"};
    // Field lists are joined with commas and left unquoted; each value goes in single quotes with
    // any quote inside doubled, so a value holding a quote and SQL text stays one literal. An
    // empty WHERE or ORDER BY text leaves that clause out, insert uses every value even past the
    // field count, and update uses only as many values as there are fields.
    const SqlCase cases[] = {
        {"values", [&] { return lum::SqlMakeValues(&abc); }, "a,b,c"},
        {"one value", [&] { return lum::SqlMakeValues(&a); }, "a"},
        {"insert", [&] { return lum::SqlMakeInsert("t", &ab, &v12); },
         "INSERT INTO t (a,b) VALUES ('1','2');"},
        {"insert one", [&] { return lum::SqlMakeInsert("t", &a, &vx); },
         "INSERT INTO t (a) VALUES ('x');"},
        {"insert quote", [&] { return lum::SqlMakeInsert("t", &name, &quote); },
         "INSERT INTO t (name) VALUES ('O''Brien');"},
        {"insert attack", [&] { return lum::SqlMakeInsert("t", &name, &attack); },
         "INSERT INTO t (name) VALUES ('x''); DROP TABLE t; --');"},
        {"insert more values", [&] { return lum::SqlMakeInsert("t", &a, &v12); },
         "INSERT INTO t (a) VALUES ('1','2');"},
        {"select", [&] { return lum::SqlMakeSelect("t", &ab, "a>1", ""); },
         "SELECT a,b FROM t WHERE a>1;"},
        {"select all", [&] { return lum::SqlMakeSelect("t", &a, "", ""); }, "SELECT a FROM t;"},
        {"select ordered", [&] { return lum::SqlMakeSelect("t", &a, "", "a DESC"); },
         "SELECT a FROM t ORDER BY a DESC;"},
        {"select both", [&] { return lum::SqlMakeSelect("t", &ab, "a='x'", "b"); },
         "SELECT a,b FROM t WHERE a='x' ORDER BY b;"},
        {"update", [&] { return lum::SqlMakeUpdate("t", &ab, &v12, "id=3"); },
         "UPDATE t SET a='1',b='2' WHERE id=3;"},
        {"update fewer fields", [&] { return lum::SqlMakeUpdate("t", &a, &v12, ""); },
         "UPDATE t SET a='1';"},
        {"update quote", [&] { return lum::SqlMakeUpdate("t", &a, &its, ""); },
         "UPDATE t SET a='it''s';"},
        {"update quotes only", [&] { return lum::SqlMakeUpdate("t", &a, &twoQuotes, "id=1"); },
         "UPDATE t SET a='''''' WHERE id=1;"},
        {"delete", [&] { return lum::SqlMakeDelete("t", "id=3"); }, "DELETE FROM t WHERE id=3;"},
        {"delete all", [&] { return lum::SqlMakeDelete("t", ""); }, "DELETE FROM t;"},
    };
    for (const SqlCase& c : cases) {
        EXPECT_EQ(c.Build(), c.Statement) << c.Name;
    }
}

TEST(SqlStatements, EmptyListsAndMissingValuesAreListIndexErrors) {
    QStringList none, a{"a"}, ab{"a", "b"}, v1{"1"};
    // More values than fields is accepted above, but no fields, no values or an update with fewer
    // values than fields must throw EStringListError.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"values", [&] { lum::SqlMakeValues(&none); }},
        {"insert without fields", [&] { lum::SqlMakeInsert("t", &none, &v1); }},
        {"insert without values", [&] { lum::SqlMakeInsert("t", &a, &none); }},
        {"select without fields", [&] { lum::SqlMakeSelect("t", &none, "", ""); }},
        {"update without fields", [&] { lum::SqlMakeUpdate("t", &none, &v1, ""); }},
        {"update with fewer values", [&] { lum::SqlMakeUpdate("t", &ab, &v1, ""); }},
    };
    for (const auto& [name, call] : cases) {
        EXPECT_THROW(call(), lum::EStringListError) << name;
    }
}

TEST(Clipboard, CopyToClipboardReplacesTheContentsWithTheText) {
    // Seeding the clipboard first shows that the old text is replaced, not appended to.
    QGuiApplication::clipboard()->setText("before");
    lum::CopyToClipboard(QStringLiteral("澄川定时器\n第二行"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("澄川定时器\n第二行"));
}

}  // namespace
