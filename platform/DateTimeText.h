#pragma once

// Date and time texts under the user's regional settings: the short date format of the
// system locale (a two-digit year widened to four digits), and "hh:mm:ss" for times.
// Alarms store their date in this format, so the editor and the checker must agree on it.

#include "platform/BaseTypes.h"
#include "platform/DateTime.h"

namespace platform {

// The format in use: the system locale's short date format, or "yyyy/M/d" where the system
// locale is C/POSIX.
QString ShortDateFormat();
// Replaces the format for the rest of the process (an empty text restores the system's).
void SetShortDateFormat(const QString& format);
// The locale format turned into the one the program writes: "yy" becomes "yyyy".
QString WidenedDateFormat(const QString& localeFormat);

}  // namespace platform

UnicodeString DateToStr(TDateTime value);
UnicodeString TimeToStr(TDateTime value);
UnicodeString DateTimeToStr(TDateTime value);

// Reads a date, a date followed by a time, or a time alone (which falls on 1899-12-30).
// Day and month may have one or two digits, the year two or four; the fields come in the
// order of the short date format. Raises EConvertError naming the text when it does not read.
TDateTime StrToDateTime(const UnicodeString& text);
bool TryStrToDateTime(const UnicodeString& text, TDateTime& value);
