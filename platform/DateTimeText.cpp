/*
 * Parses and formats date and time texts against a short date format that the program or the
 * system locale supplies. Each format is reduced to a DateLayout, the order of year, month and day
 * plus the characters that may separate them, and Layout publishes the current one through an
 * atomic pointer so readers take no lock. TryStrToDateTime walks the text with a Scanner: either a
 * time alone, or a date in layout order optionally followed by a time. The formatting functions go
 * the other way through QDateTime and the same format.
 */
#include "platform/DateTimeText.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>

namespace platform {

enum class Field { Year, Month, Day };

// The parsed form of a date format: field order and the separators it uses.
struct DateLayout {
    QString Format;
    std::array<Field, 3> Order{Field::Year, Field::Month, Field::Day};
    QString Separators;
};

static DateLayout MakeLayout(const QString& format) {
    DateLayout layout;
    layout.Format = format;
    // A field letter missing from the format counts as standing at its end, so it sorts after the
    // present ones.
    qsizetype positions[3] = {format.indexOf(u'y'), format.indexOf(u'M'), format.indexOf(u'd')};
    for (qsizetype& position : positions) {
        if (position < 0) {
            position = format.size();
        }
    }
    std::array<Field, 3> order{Field::Year, Field::Month, Field::Day};
    // For "d/M/yyyy" the positions 0, 2 and 4 give the order Day, Month, Year.
    std::sort(order.begin(), order.end(),
              [&](Field a, Field b) { return positions[int(a)] < positions[int(b)]; });
    layout.Order = order;
    for (QChar c : format) {
        const bool fieldLetter = c == u'y' || c == u'M' || c == u'd';
        // Every other non-space character of the format may separate fields, once each, in order
        // of first appearance: "yyyy年M月d日" gives "年月日".
        if (!fieldLetter && !c.isSpace() && !layout.Separators.contains(c)) {
            layout.Separators += c;
        }
    }
    // '/', '-' and '.' are accepted under every format, whatever separators the format itself
    // uses.
    layout.Separators += QStringLiteral("/-.");
    return layout;
}

namespace {

// Under the C locale a fixed year-first format with a four-digit year is used instead of the
// locale's.
QString SystemDateFormat() {
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) {
        return QStringLiteral("yyyy/M/d");
    }
    return WidenedDateFormat(locale.dateFormat(QLocale::ShortFormat));
}

// The layout is read for every alarm on every tick, so it is worked out once and then read
// without a lock. Layouts replaced by SetShortDateFormat stay alive, since a reader on
// another thread may still hold one; formats change rarely enough for that not to matter.
std::mutex layoutMutex;
// A deque never moves its elements when one is appended, so pointers handed out earlier stay
// valid.
std::deque<DateLayout> allLayouts;
std::atomic<const DateLayout*> currentLayout{nullptr};

// Appends under the lock, then publishes with release order, so a reader whose acquire load sees
// the pointer also sees the finished layout.
const DateLayout& InstallLayout(const QString& format) {
    std::lock_guard lock(layoutMutex);
    const DateLayout& layout = allLayouts.emplace_back(MakeLayout(format));
    currentLayout.store(&layout, std::memory_order_release);
    return layout;
}

}  // namespace

const DateLayout& Layout() {
    if (const DateLayout* layout = currentLayout.load(std::memory_order_acquire)) {
        return *layout;
    }
    return InstallLayout(SystemDateFormat());
}

// Only a run of exactly two 'y' becomes four, so "d/M/yy" becomes "d/M/yyyy" while "yyyy" and a
// lone 'y' stay; every other character is copied.
QString WidenedDateFormat(const QString& localeFormat) {
    QString result;
    for (qsizetype i = 0; i < localeFormat.size();) {
        if (localeFormat[i] == u'y') {
            qsizetype run = 0;
            while (i + run < localeFormat.size() && localeFormat[i + run] == u'y') {
                ++run;
            }
            result += QString(run == 2 ? 4 : run, u'y');
            i += run;
        } else {
            result += localeFormat[i++];
        }
    }
    return result;
}

QString ShortDateFormat() {
    return Layout().Format;
}

void SetShortDateFormat(const QString& format) {
    InstallLayout(format.isEmpty() ? SystemDateFormat() : format);
}

}  // namespace platform

namespace {

// A cursor over the text that reads the small unsigned numbers dates and times are made of.
class Scanner {
public:
    // Points into the text's data, so the text must outlive the Scanner; a copy is an independent
    // cursor.
    explicit Scanner(const QString& text) : p_(text.constData()), end_(p_ + text.size()) {}

    void SkipSpaces() {
        while (p_ < end_ && p_->isSpace()) {
            ++p_;
        }
    }
    bool AtEnd() const { return p_ == end_; }
    bool Peek(char16_t c) const { return p_ < end_ && p_->unicode() == c; }
    QChar Current() const { return *p_; }
    void Advance() { ++p_; }

    // Reads 1 to maxDigits ASCII digits; digits tells how many were read.
    bool Number(int maxDigits, int& value, int& digits) {
        // Fails on no digit or on more than maxDigits in a row: with maxDigits 2, "123" is
        // rejected rather than split into 12 and 3.
        value = 0;
        digits = 0;
        while (p_ < end_ && p_->unicode() >= u'0' && p_->unicode() <= u'9') {
            if (++digits > maxDigits) {
                return false;
            }
            value = value * 10 + (p_->unicode() - u'0');
            ++p_;
        }
        return digits > 0;
    }

private:
    const QChar* p_;
    const QChar* end_;
};

int CenturyWindowYear(int twoDigitYear) {
    // Two-digit years fall into the hundred years that begin fifty years ago.
    const int threshold = QDate::currentDate().year() - 50;
    // With the current year 2030 the threshold is 1980: 85 gives 1985, while 75 gives 1975, below
    // it, and so 2075.
    int year = twoDigitYear + threshold / 100 * 100;
    if (year < threshold) {
        year += 100;
    }
    return year;
}

// Needs hour and minute; seconds follow only after ':', milliseconds only after '.', and a missing
// part counts as zero.
bool ReadTime(Scanner& in, double& fraction) {
    int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
    if (!in.Number(2, hour, digits) || !in.Peek(u':')) {
        return false;
    }
    in.Advance();
    if (!in.Number(2, minute, digits)) {
        return false;
    }
    if (in.Peek(u':')) {
        in.Advance();
        if (!in.Number(2, second, digits)) {
            return false;
        }
        if (in.Peek(u'.')) {
            in.Advance();
            if (!in.Number(3, msec, digits)) {
                return false;
            }
            // Scales to thousandths: ".5" gives 500 and ".25" gives 250.
            for (; digits < 3; ++digits) {
                msec *= 10;
            }
        }
    }
    // Digit limits already cap each part at 99 (milliseconds at 999), so only these upper bounds
    // remain to check.
    if (hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    fraction = EncodeTime(unsigned(hour), unsigned(minute), unsigned(second), unsigned(msec));
    return true;
}

// Reads three numbers in layout order, one separator character between each pair, into values
// indexed by Field; the year must have two or four digits, month and day one or two.
bool ReadDate(Scanner& in, const QString& separators, const std::array<platform::Field, 3>& order,
              double& days) {
    int values[3] = {0, 0, 0};
    int yearDigits = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (in.AtEnd() || !separators.contains(in.Current())) {
                return false;
            }
            in.Advance();
        }
        const bool isYear = order[i] == platform::Field::Year;
        int digits = 0;
        if (!in.Number(isYear ? 4 : 2, values[int(order[i])], digits)) {
            return false;
        }
        if (isYear) {
            yearDigits = digits;
        }
    }
    int year = values[int(platform::Field::Year)];
    const int month = values[int(platform::Field::Month)];
    const int day = values[int(platform::Field::Day)];
    if (yearDigits == 2) {
        year = CenturyWindowYear(year);
    } else if (yearDigits != 4) {
        return false;
    }
    // Checks the day against the real length of the month, so February 29 passes only in a leap
    // year.
    if (year < 1 || month < 1 || month > 12 || day < 1 ||
        unsigned(day) > DaysInMonth(year, unsigned(month))) {
        return false;
    }
    days = double(DaysFromCivil(year, unsigned(month), unsigned(day)));
    return true;
}

}  // namespace

// Leading and trailing spaces are allowed; on failure value is left untouched.
bool TryStrToDateTime(const UnicodeString& text, TDateTime& value) {
    const platform::DateLayout& layout = platform::Layout();
    Scanner in(text);
    in.SkipSpaces();
    // A time alone: the first number is followed by ':'.
    {
        // Looking ahead on a copy leaves in at the first number, where ReadTime starts.
        Scanner probe = in;
        int number = 0, digits = 0;
        if (probe.Number(2, number, digits) && probe.Peek(u':')) {
            double fraction = 0;
            if (!ReadTime(in, fraction)) {
                return false;
            }
            in.SkipSpaces();
            if (!in.AtEnd()) {
                return false;
            }
            value = TDateTime(fraction);
            return true;
        }
    }
    double days = 0;
    if (!ReadDate(in, layout.Separators, layout.Order, days)) {
        return false;
    }
    // A format may close the date with a literal of its own, as "yyyy年M月d日" does.
    if (!in.AtEnd() && layout.Separators.contains(in.Current())) {
        in.Advance();
    }
    in.SkipSpaces();
    double fraction = 0;
    // A time after the date is optional; when present it must run to the end of the text apart
    // from spaces.
    if (!in.AtEnd()) {
        if (!ReadTime(in, fraction)) {
            return false;
        }
        in.SkipSpaces();
        if (!in.AtEnd()) {
            return false;
        }
    }
    value = TDateTime(days + fraction);
    return true;
}

TDateTime StrToDateTime(const UnicodeString& text) {
    TDateTime value;
    if (!TryStrToDateTime(text, value)) {
        throw EConvertError(QStringLiteral("“%1”不是有效的日期时间").arg(text));
    }
    return value;
}

// Uses whichever short format is installed at the moment of the call.
UnicodeString DateToStr(TDateTime value) {
    return value.ToQDateTime().date().toString(platform::ShortDateFormat());
}

UnicodeString TimeToStr(TDateTime value) {
    return value.ToQDateTime().time().toString(QStringLiteral("hh:mm:ss"));
}

// Both parts round the same value to the millisecond, so date and time agree even near midnight;
// the milliseconds themselves are not shown.
UnicodeString DateTimeToStr(TDateTime value) {
    return DateToStr(value) + u' ' + TimeToStr(value);
}
