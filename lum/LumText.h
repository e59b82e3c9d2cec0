#pragma once

// Text helpers of the utility library: hexadecimal text, percent-encoding, replacing,
// delimited lists, binary digits, truth values, two calendar helpers, the text of SQL
// statements and the clipboard.

#include "platform/BaseTypes.h"
#include "platform/DateTime.h"

namespace lum {

// A position outside a string list: an empty list given to the SQL builders, or fewer values
// than field names.
class EStringListError final : public Exception {
public:
    using Exception::Exception;
};

// Two upper-case hexadecimal digits, high four bits first: 0x3C gives "3C".
UnicodeString CharToHex(char Byte);
// The byte spelled by two hexadecimal digits (either case). Throws the int 0 for any other
// character, the high digit checked first.
char HexCharToChar(char High, char Low);
// CharToHex of every byte, with the separator (0 for none) between two bytes, never after the
// last.
AnsiString StrToHex(const AnsiString& Bytes, char Separator);
// The same over the text's UTF-16 units in memory order, low byte first: "A" gives "41 00".
UnicodeString StrToHex(const UnicodeString& Text, char16_t Separator);
// Every byte as %XX, letters and digits included; the empty text stays empty.
AnsiString UrlEncode(const AnsiString& Bytes);

// Replaces every occurrence of Search, left to right and without overlaps; replaced text is
// never searched again. An empty Search leaves the text as it is.
UnicodeString Replace(const UnicodeString& Text, const UnicodeString& Search,
                      const UnicodeString& Replacement);
// Wrapper + Text + Wrapper.
UnicodeString AppendStr(const UnicodeString& Text, const UnicodeString& Wrapper);

// Clears the list and fills it from delimited text: items split at the delimiter and at
// blanks, an item may be enclosed in double quotes (a doubled quote inside stands for one),
// and a delimiter at the very end adds an empty item.
void GetDelimiterText(TStrings* List, const UnicodeString& Text, char16_t Delimiter);
// The items joined with the delimiter, unquoted, without a trailing delimiter.
UnicodeString SetDelimiterText(TStrings* List, char16_t Delimiter);

// Binary digits, most significant first, in 32-bit arithmetic that wraps: only the last 32
// digits count. The empty text gives 0; any character but '0' and '1' throws the int -1.
int BitToInt(const UnicodeString& Bits);
// True for a power of two in 32-bit two's complement, the most negative int included.
bool Is2N(int Number);
int BoolToInt(bool Value);
// False only for the character '0'.
bool CharToBool(char Value);
char BoolToChar(bool Value);

// Days in the month of the date (Gregorian leap years).
int MonthDays(const TDateTime& Date);
// The moment moved by the given hours, minutes and seconds, each of any sign and size.
TDateTime PlusTime(const TDateTime& Moment, int Hours, int Minutes, int Seconds);

// The items joined with ",". Raises EStringListError for an empty list.
UnicodeString SqlMakeValues(TStrings* List);
// The statement texts. Tables, field names, conditions and orderings are the caller's own
// SQL and go in as given; every value is written as an SQL string literal, between single
// quotes with each single quote inside doubled, so that no value can end its literal.
// Raises EStringListError for an empty field or value list, and (update) for fewer values than
// field names.
UnicodeString SqlMakeInsert(const UnicodeString& Table, TStrings* Fields, TStrings* Values);
UnicodeString SqlMakeSelect(const UnicodeString& Table, TStrings* Fields,
                            const UnicodeString& Condition, const UnicodeString& Ordering);
UnicodeString SqlMakeUpdate(const UnicodeString& Table, TStrings* Fields, TStrings* Values,
                            const UnicodeString& Condition);
UnicodeString SqlMakeDelete(const UnicodeString& Table, const UnicodeString& Condition);

// Replaces the clipboard's contents with the text.
void CopyToClipboard(const UnicodeString& Text);

}  // namespace lum
