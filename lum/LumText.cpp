#include "lum/LumText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cstdint>

#include "lum/LumDateTime.h"

namespace lum {
namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// The value of one hexadecimal digit; the int 0 is thrown for anything else.
int HexValue(char Digit) {
    if (Digit >= '0' && Digit <= '9') {
        return Digit - '0';
    }
    if (Digit >= 'A' && Digit <= 'F') {
        return Digit - 'A' + 10;
    }
    if (Digit >= 'a' && Digit <= 'f') {
        return Digit - 'a' + 10;
    }
    throw 0;
}

// Two hexadecimal digits per byte, and the separator between two bytes unless it is 0.
template <class Text, class Unit>
Text HexOfBytes(QByteArrayView bytes, Unit separator) {
    Text result;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0 && separator != Unit(u'\0')) {
            result.append(separator);
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        result.append(Unit(char16_t(HexDigits[byte >> 4])));
        result.append(Unit(char16_t(HexDigits[byte & 0x0F])));
    }
    return result;
}

// The item at Index, as a string list reads it: a position outside the list is an error.
const UnicodeString& ItemAt(const TStrings& List, qsizetype Index) {
    if (Index < 0 || Index >= List.size()) {
        throw EStringListError(QStringLiteral("列表索引越界（%1）").arg(Index));
    }
    return List[Index];
}

// A value as an SQL string literal.
UnicodeString SqlLiteral(const UnicodeString& Value) {
    UnicodeString doubled = Value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

UnicodeString SqlClause(const char* keyword, const UnicodeString& text) {
    return text.isEmpty() ? UnicodeString() : QLatin1StringView(keyword) + text;
}

bool IsBlank(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= u' ';
}

// A quoted item starting at Position (on the opening quote): the text up to the closing
// quote, a doubled quote standing for one; without a closing quote, the rest of the text.
// Position ends after the closing quote.
UnicodeString QuotedItem(const UnicodeString& Text, qsizetype End, qsizetype& Position) {
    constexpr char16_t Quote = u'"';
    UnicodeString item;
    ++Position;
    while (Position < End) {
        const QChar c = Text[Position++];
        if (c != Quote) {
            item += c;
        } else if (Position < End && Text[Position] == Quote) {
            item += c;
            ++Position;
        } else {
            break;
        }
    }
    return item;
}

}  // namespace

UnicodeString CharToHex(char Byte) {
    return HexOfBytes<QString>(QByteArrayView(&Byte, 1), QChar(u'\0'));
}

char HexCharToChar(char High, char Low) {
    const int high = HexValue(High);
    return static_cast<char>(high * 16 + HexValue(Low));
}

AnsiString StrToHex(const AnsiString& Bytes, char Separator) {
    return HexOfBytes<QByteArray>(Bytes, Separator);
}

UnicodeString StrToHex(const UnicodeString& Text, char16_t Separator) {
    // The UTF-16 units as they lie in memory on a little-endian machine: low byte first.
    QByteArray bytes;
    bytes.reserve(Text.size() * 2);
    for (const QChar c : Text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return HexOfBytes<QString>(bytes, QChar(Separator));
}

AnsiString UrlEncode(const AnsiString& Bytes) {
    if (Bytes.isEmpty()) {
        return {};
    }
    return '%' + StrToHex(Bytes, '%');
}

UnicodeString Replace(const UnicodeString& Text, const UnicodeString& Search,
                      const UnicodeString& Replacement) {
    // An empty search text finds nothing (QString would insert at every position).
    return Search.isEmpty() ? Text : UnicodeString(Text).replace(Search, Replacement);
}

UnicodeString AppendStr(const UnicodeString& Text, const UnicodeString& Wrapper) {
    return Wrapper + Text + Wrapper;
}

void GetDelimiterText(TStrings* List, const UnicodeString& Text, char16_t Delimiter) {
    List->clear();
    // A zero character ends the text, as it ends the character array the rules were made for.
    const qsizetype zero = Text.indexOf(QChar(u'\0'));
    const qsizetype end = zero >= 0 ? zero : Text.size();
    qsizetype position = 0;
    const auto skipBlanks = [&] {
        while (position < end && IsBlank(Text[position])) {
            ++position;
        }
    };
    skipBlanks();
    while (position < end) {
        if (Text[position] == u'"') {
            List->append(QuotedItem(Text, end, position));
        } else {
            const qsizetype start = position;
            while (position < end && Text[position].unicode() > u' ' &&
                   Text[position] != Delimiter) {
                ++position;
            }
            List->append(Text.mid(start, position - start));
        }
        skipBlanks();
        if (position < end && Text[position] == Delimiter) {
            if (position + 1 == end) {
                List->append(UnicodeString());
            }
            ++position;
            skipBlanks();
        }
    }
}

UnicodeString SetDelimiterText(TStrings* List, char16_t Delimiter) {
    return List->join(QChar(Delimiter));
}

int BitToInt(const UnicodeString& Bits) {
    std::uint32_t value = 0;
    for (const QChar digit : Bits) {
        if (digit == u'1') {
            value = value * 2 + 1;
        } else if (digit == u'0') {
            value = value * 2;
        } else {
            throw -1;
        }
    }
    return static_cast<int>(value);
}

bool Is2N(int Number) {
    const auto bits = static_cast<std::uint32_t>(Number);
    return bits != 0 && (bits & (bits - 1)) == 0;
}

int BoolToInt(bool Value) {
    return Value ? 1 : 0;
}

bool CharToBool(char Value) {
    return Value != '0';
}

char BoolToChar(bool Value) {
    return Value ? '1' : '0';
}

int MonthDays(const TDateTime& Date) {
    const CivilDate civil = CivilFromDays(lum::DecodeDayAndMSec(Date).Day);
    return static_cast<int>(DaysInMonth(civil.Year, civil.Month));
}

TDateTime PlusTime(const TDateTime& Moment, int Hours, int Minutes, int Seconds) {
    // Summed as whole seconds first, so 1 h 30 min is exactly 0.0625 days.
    const double seconds = double(Hours) * 3600.0 + double(Minutes) * 60.0 + double(Seconds);
    return TDateTime(Moment.Val + seconds / 86400.0);
}

UnicodeString SqlMakeValues(TStrings* List) {
    ItemAt(*List, List->size() - 1);
    return List->join(u',');
}

UnicodeString SqlMakeInsert(const UnicodeString& Table, TStrings* Fields, TStrings* Values) {
    UnicodeString sql = QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (") +
                        SqlMakeValues(Fields) + QStringLiteral(") VALUES (");
    ItemAt(*Values, Values->size() - 1);
    for (qsizetype i = 0; i < Values->size(); ++i) {
        sql += (i > 0 ? QStringLiteral(",") : QString()) + SqlLiteral((*Values)[i]);
    }
    return sql + QStringLiteral(");");
}

UnicodeString SqlMakeSelect(const UnicodeString& Table, TStrings* Fields,
                            const UnicodeString& Condition, const UnicodeString& Ordering) {
    return QStringLiteral("SELECT ") + SqlMakeValues(Fields) + QStringLiteral(" FROM ") + Table +
           SqlClause(" WHERE ", Condition) + SqlClause(" ORDER BY ", Ordering) + u';';
}

UnicodeString SqlMakeUpdate(const UnicodeString& Table, TStrings* Fields, TStrings* Values,
                            const UnicodeString& Condition) {
    UnicodeString sql = QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ");
    ItemAt(*Fields, Fields->size() - 1);
    for (qsizetype i = 0; i < Fields->size(); ++i) {
        sql += (i > 0 ? QStringLiteral(",") : QString()) + (*Fields)[i] + u'=' +
               SqlLiteral(ItemAt(*Values, i));
    }
    return sql + SqlClause(" WHERE ", Condition) + u';';
}

UnicodeString SqlMakeDelete(const UnicodeString& Table, const UnicodeString& Condition) {
    return QStringLiteral("DELETE FROM ") + Table + SqlClause(" WHERE ", Condition) + u';';
}

void CopyToClipboard(const UnicodeString& Text) {
    QGuiApplication::clipboard()->setText(Text);
}

}  // namespace lum
