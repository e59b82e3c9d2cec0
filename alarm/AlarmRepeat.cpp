/*
 * Reads an alarm's Type and Interval into a TRepeatRule, writes rules back and puts them into
 * words. NextOccurrence reads Date and Time and then takes one of two paths. Interval rules step
 * by elapsed seconds from the first moment. Day rules let TRepeatDays jump close to `after` and
 * then walk one occurrence at a time. Both paths turn local dates and times into moments through
 * the shared TLocalMoments and stop after MaxSteps steps or past LastYear, so a rule that never
 * falls due again ends.
 */
#include "alarm/AlarmRepeat.h"

#include <QStringList>
#include <algorithm>
#include <bit>

#include "lum/LumDateTime.h"
#include "platform/DateTimeText.h"

// Index d - 1 names ISO weekday d, the same order as the bits of TRepeatRule::Weekdays.
extern const QStringView WeekdayNames[7] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};

namespace {

// All seven bits are set, so a daily rule walks as a weekly rule that allows every weekday.
constexpr std::uint8_t AllWeekdays = 0x7F;
// The last year a date text can hold.
constexpr int LastYear = 9999;
// Steps taken after the jumps: a few weeks, months or years, or an interval's occurrences in
// a repeated hour. More means a rule that never comes due again.
constexpr int MaxSteps = 1000;

// Digits only, at most `maxDigits` of them.
std::optional<int> Number(QStringView text, int maxDigits) {
    text = text.trimmed();
    // Digits are counted after trimming, so surrounding spaces are allowed; five digits keep the
    // value well inside int.
    if (text.isEmpty() || text.size() > maxDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// "H:M": the minutes it stands for.
std::optional<int> HoursMinutes(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        return std::nullopt;
    }
    // Hours take up to five digits and minutes up to two, at most 59: "1:30" gives 90 and "1:5"
    // gives 65, while "1:60" and ":30" do not read.
    const std::optional<int> hours = Number(QStringView(text).left(colon), 5);
    const std::optional<int> minutes = Number(QStringView(text).mid(colon + 1), 2);
    if (!hours || !minutes || *minutes > 59) {
        return std::nullopt;
    }
    return *hours * 60 + *minutes;
}

// "0:0", or empty: no interval.
bool NoInterval(const QString& text) {
    // Text that does not read is not "no interval", because a nullopt compares unequal to 0; only
    // blank text or a zero such as "0:0" or "00:00" counts.
    return text.trimmed().isEmpty() || HoursMinutes(text) == 0;
}

std::optional<std::uint8_t> Weekdays(const QString& text) {
    // Each comma-separated part must be one digit from 1 to 7 and sets bit day - 1, so "1,3,5"
    // gives 0b0010101. Empty text splits into one empty part and fails.
    std::uint8_t days = 0;
    for (const QStringView part : QStringView(text).split(u',')) {
        const std::optional<int> day = Number(part, 1);
        if (!day || *day < 1 || *day > 7) {
            return std::nullopt;
        }
        days |= std::uint8_t(1U << (*day - 1));
    }
    return days;
}

std::optional<TRepeatRule> ReadRule(std::int16_t type, const QString& interval) {
    // Type 0 accepts any Interval; other types give none unless the Interval has their form, which
    // RepeatRuleOf turns into Once.
    TRepeatRule rule;
    switch (type) {
        case 0:
            return rule;
        case 1: {
            const std::optional<int> minutes = HoursMinutes(interval);
            // At least one minute is needed because NextByInterval divides by the interval.
            if (!minutes || *minutes < 1) {
                return std::nullopt;
            }
            rule.Kind = TRepeatKind::Every;
            rule.Minutes = *minutes;
            return rule;
        }
        case 2:
            if (!NoInterval(interval)) {
                return std::nullopt;
            }
            rule.Kind = TRepeatKind::Daily;
            return rule;
        case 3: {
            const std::optional<std::uint8_t> days = Weekdays(interval);
            if (!days) {
                return std::nullopt;
            }
            rule.Kind = TRepeatKind::Weekly;
            rule.Weekdays = *days;
            return rule;
        }
        case 4:
        case 5: {
            rule.Kind = type == 4 ? TRepeatKind::Monthly : TRepeatKind::Yearly;
            // Without a day the anchor stays 0, meaning the day of Date; a day of its own must be
            // 1 to 31.
            if (NoInterval(interval)) {
                return rule;
            }
            const std::optional<int> day = Number(interval, 2);
            if (!day || *day < 1 || *day > 31) {
                return std::nullopt;
            }
            rule.AnchorDay = *day;
            return rule;
        }
        default:
            return std::nullopt;
    }
}

// "一至五", "一、三、五", "六、日": runs of three days or more are joined.
QString WeekdayWords(std::uint8_t days) {
    QStringList parts;
    for (int day = 0; day < 7;) {
        if (!(days & (1U << day))) {
            ++day;
            continue;
        }
        int last = day;
        while (last + 1 < 7 && (days & (1U << (last + 1)))) {
            ++last;
        }
        // Three or more consecutive days become first至last, and shorter runs are listed one by
        // one. Runs do not wrap, so Sunday, Monday and Tuesday give 一、二、日.
        if (last - day >= 2) {
            parts << WeekdayNames[day].toString() + u'至' + WeekdayNames[last].toString();
        } else {
            for (int d = day; d <= last; ++d) {
                parts << WeekdayNames[d].toString();
            }
        }
        day = last + 1;
    }
    return parts.join(u'、');
}

// The date and time a date or time text reads as; none when it does not read.
std::optional<TLumDateTime> Reading(const QString& text) {
    TDateTime value;
    if (!TryStrToDateTime(text, value)) {
        return std::nullopt;
    }
    TLumDateTime reading;
    reading = value;
    return reading;
}

QDate DateOfText(const QString& text) {
    const std::optional<TLumDateTime> reading = Reading(text);
    return reading ? QDate(reading->Date.Year, reading->Date.Month, reading->Date.Day) : QDate();
}

QTime TimeOfText(const QString& text) {
    const std::optional<TLumDateTime> reading = Reading(text);
    return reading ? QTime(reading->Time.Hour, reading->Time.Minute, reading->Time.Second) : QTime();
}

// The day `day` of the month, or the month's last day when it has fewer.
QDate DayInMonth(int year, int month, int day) {
    const QDate first(year, month, 1);
    // The day is clamped to the month's length: day 31 in February 2023 gives 28 February.
    return first.isValid() ? QDate(year, month, std::min(day, first.daysInMonth())) : QDate();
}

// The calendar of a local-time rule: which days it falls on after the first one.
class TRepeatDays final {
public:
    // The anchor is the rule's own day, or else the first date's day; a yearly rule stays in the
    // first date's month.
    TRepeatDays(const TRepeatRule& rule, const QDate& first)
        : FKind(rule.Kind),
          FWeekdays(rule.Kind == TRepeatKind::Daily ? AllWeekdays : rule.Weekdays),
          FAnchor(rule.AnchorDay > 0 ? rule.AnchorDay : first.day()),
          FMonth(first.month()) {}

    int Anchor() const { return FAnchor; }

    QDate After(const QDate& day) const {
        switch (FKind) {
            case TRepeatKind::Daily:
            case TRepeatKind::Weekly:
                // With no weekday allowed, none of the seven days matches, and the invalid date
                // returned ends the walk.
                for (int i = 1; i <= 7; ++i) {
                    const QDate next = day.addDays(i);
                    if (FWeekdays & (1U << (next.dayOfWeek() - 1))) {
                        return next;
                    }
                }
                return {};
            case TRepeatKind::Monthly: {
                // Steps from the first of the month and clamps again, so with anchor 31, 28
                // February is followed by 31 March.
                const QDate month = QDate(day.year(), day.month(), 1).addMonths(1);
                return DayInMonth(month.year(), month.month(), FAnchor);
            }
            case TRepeatKind::Yearly:
                // With anchor 29 in February, 29 February 2024 is followed by 28 February 2025.
                return DayInMonth(day.year() + 1, FMonth, FAnchor);
            default:
                return {};
        }
    }

    // Skips whole weeks, months or years of occurrences that all lie well before `until`,
    // so that an alarm years behind costs no more than one a day behind. From `first` on
    // (itself the first occurrence), returns the last day skipped to and adds the
    // occurrences up to and including it to `passed`; `first` itself when nothing is skipped.
    QDate SkipTowards(const QDate& first, const QDate& until, qint64& passed) const {
        switch (FKind) {
            case TRepeatKind::Daily:
            case TRepeatKind::Weekly: {
                const qint64 gap = first.daysTo(until);
                if (gap <= 14) {
                    return first;
                }
                // Example: a gap of 30 days on Monday to Friday gives weeks 3, so Passed gains 1 +
                // 3 × 5 = 16 and the walk resumes from first plus 21 days. Subtracting 7 keeps
                // that day at least a week before until.
                const qint64 weeks = (gap - 7) / 7;
                passed += 1 + weeks * std::popcount(FWeekdays);
                return first.addDays(weeks * 7);
            }
            case TRepeatKind::Monthly: {
                const int gap = (until.year() - first.year()) * 12 + until.month() - first.month();
                if (gap <= 3) {
                    return first;
                }
                // Example: first 31 January 2020 and until May 2021 give gap 16 and months 14,
                // which counts 15 occurrences and returns 31 March 2021.
                const int months = gap - 2;
                passed += 1 + months;
                const QDate month = QDate(first.year(), first.month(), 1).addMonths(months);
                return DayInMonth(month.year(), month.month(), FAnchor);
            }
            case TRepeatKind::Yearly: {
                const int gap = until.year() - first.year();
                if (gap <= 2) {
                    return first;
                }
                // Example: first in 2020 and until in 2025 count 2020 to 2024, five occurrences,
                // and return the anchored day of 2024.
                passed += gap;
                return DayInMonth(first.year() + gap - 1, FMonth, FAnchor);
            }
            default:
                return first;
        }
    }

private:
    TRepeatKind FKind;
    std::uint8_t FWeekdays;
    int FAnchor;
    int FMonth;
};

QString DateText(const QDate& day) {
    return day.toString(platform::ShortDateFormat());
}

std::optional<TNextOccurrence> NextByDays(const TRepeatRule& rule, const TAlarmData& alarm,
                                          const QDate& first, const QTime& time,
                                          const QDateTime& after, TLocalMoments& moments) {
    const TRepeatDays days(rule, first);
    TNextOccurrence next;
    const QDate skipped = days.SkipTowards(first, after.toLocalTime().date(), next.Passed);
    // Passed is above zero only after a skip, which counts at least the first day, so the walk
    // resumes after the already counted skipped-to day.
    QDate day = next.Passed > 0 ? days.After(skipped) : first;
    // Each day whose moment is not after `after` is counted into Passed before the next day is
    // tried.
    for (int step = 0; step < MaxSteps; ++step, day = days.After(day)) {
        if (!day.isValid() || day.year() > LastYear) {
            return std::nullopt;
        }
        const QDateTime moment = moments.FirstMomentReading(day, time);
        if (moment > after) {
            next.Alarm = alarm;
            next.Alarm.Date = DateText(day);
            next.Moment = moment;
            // Example: a rule anchored on 31 that lands on 28 February stores "31"; on 31 March
            // its own anchor is cleared to "0:0".
            if (rule.Kind == TRepeatKind::Monthly || rule.Kind == TRepeatKind::Yearly) {
                // The day is written down only while the date cannot show it.
                if (day.day() != days.Anchor()) {
                    next.Alarm.Interval = QString::number(days.Anchor());
                } else if (rule.AnchorDay > 0) {
                    next.Alarm.Interval = QStringLiteral("0:0");
                }
            }
            return next;
        }
        ++next.Passed;
    }
    return std::nullopt;
}

std::optional<TNextOccurrence> NextByInterval(const TRepeatRule& rule, const TAlarmData& alarm,
                                              const QDate& first, const QTime& time,
                                              const QDateTime& after, TLocalMoments& moments) {
    const QDateTime start = moments.FirstMomentReading(first, time);
    const qint64 interval = qint64(rule.Minutes) * 60;
    TNextOccurrence next;
    // Occurrences at or before after are counted directly. With 45 minutes, start 10:00 and after
    // 12:00, 7200 / 2700 + 1 gives 3 (10:00, 10:45, 11:30), and the search starts at 12:15.
    next.Passed = start > after ? 0 : start.secsTo(after) / interval + 1;
    for (qint64 k = next.Passed; k < next.Passed + MaxSteps; ++k) {
        const QDateTime moment = start.addSecs(k * interval);
        const QDateTime reading = moment.toLocalTime();
        if (!reading.isValid() || reading.date().year() > LastYear) {
            return std::nullopt;
        }
        // A second pass through a repeated hour has no text of its own: the date and time
        // would read as the first pass. Such occurrences are left out.
        if (moments.FirstMomentReading(reading.date(), reading.time()) != moment) {
            continue;
        }
        next.Alarm = alarm;
        next.Alarm.Date = DateText(reading.date());
        next.Alarm.Time = reading.time().toString(QStringLiteral("HH:mm:ss"));
        next.Moment = moment;
        return next;
    }
    return std::nullopt;
}

}  // namespace

TRepeatRule RepeatRuleOf(std::int16_t type, const QString& interval) {
    return ReadRule(type, interval).value_or(TRepeatRule{});
}

TRepeatRule RepeatRuleOf(const TAlarmData& alarm) {
    return RepeatRuleOf(alarm.Type, alarm.Interval);
}

bool RepeatReadable(std::int16_t type, const QString& interval) {
    return ReadRule(type, interval).has_value();
}

std::int16_t RepeatType(const TRepeatRule& rule) {
    return std::int16_t(rule.Kind);
}

QString RepeatInterval(const TRepeatRule& rule) {
    switch (rule.Kind) {
        case TRepeatKind::Every:
            // No padding is added, so 90 minutes gives "1:30" and 65 gives "1:5", and HoursMinutes
            // reads both back.
            return QStringLiteral("%1:%2").arg(rule.Minutes / 60).arg(rule.Minutes % 60);
        case TRepeatKind::Weekly: {
            QStringList days;
            for (int day = 1; day <= 7; ++day) {
                if (rule.Weekdays & (1U << (day - 1))) {
                    days << QString::number(day);
                }
            }
            return days.join(u',');
        }
        case TRepeatKind::Monthly:
        case TRepeatKind::Yearly:
            if (rule.AnchorDay > 0) {
                return QString::number(rule.AnchorDay);
            }
            return QStringLiteral("0:0");
        default:
            return QStringLiteral("0:0");
    }
}

QString RepeatWords(const TRepeatRule& rule, const QDate& date) {
    // An invalid date's day is 0, so a rule with neither its own day nor a readable date falls
    // back to 每月 or 每年.
    const int day = rule.AnchorDay > 0 ? rule.AnchorDay : date.day();
    switch (rule.Kind) {
        case TRepeatKind::Every: {
            const int hours = rule.Minutes / 60;
            const int minutes = rule.Minutes % 60;
            if (hours == 0) {
                return QStringLiteral("每隔 %1 分钟").arg(minutes);
            }
            if (minutes == 0) {
                return QStringLiteral("每隔 %1 小时").arg(hours);
            }
            return QStringLiteral("每隔 %1 小时 %2 分钟").arg(hours).arg(minutes);
        }
        case TRepeatKind::Daily:
            return QStringLiteral("每天");
        case TRepeatKind::Weekly:
            return QStringLiteral("每周") + WeekdayWords(rule.Weekdays);
        case TRepeatKind::Monthly:
            return day > 0 ? QStringLiteral("每月 %1 日").arg(day) : QStringLiteral("每月");
        case TRepeatKind::Yearly:
            return day > 0 && date.isValid()
                       ? QStringLiteral("每年 %1 月 %2 日").arg(date.month()).arg(day)
                       : QStringLiteral("每年");
        default:
            return QStringLiteral("不重复");
    }
}

QString RepeatWords(const TAlarmData& alarm) {
    const TRepeatRule rule = RepeatRuleOf(alarm);
    // The date is read only for repeating rules; a one-shot alarm's words need none.
    return RepeatWords(rule, rule.Repeats() ? DateOfText(alarm.Date) : QDate());
}

QString PassedOccurrencesWords(const TAlarmData& alarm, qint64 passed) {
    const TRepeatRule rule = RepeatRuleOf(alarm);
    if (!rule.Repeats()) {
        return {};
    }
    return QStringLiteral("（%1，错过 %2 次）")
        .arg(RepeatWords(rule, DateOfText(alarm.Date)))
        .arg(passed);
}

QDate FirstRepeatDay(const TRepeatRule& rule, const QDate& day) {
    // The empty check lets the loop below end within six days. Example: Monday to Friday from a
    // Saturday gives the next Monday.
    if (rule.Kind != TRepeatKind::Weekly || rule.Weekdays == 0) {
        return day;
    }
    QDate first = day;
    while (!(rule.Weekdays & (1U << (first.dayOfWeek() - 1)))) {
        first = first.addDays(1);
    }
    return first;
}

std::optional<TNextOccurrence> NextOccurrence(const TAlarmData& alarm, const QDateTime& after,
                                              TLocalMoments& moments) {
    // A one-shot rule, or a Date or Time that does not read, has no next occurrence.
    const TRepeatRule rule = RepeatRuleOf(alarm);
    if (!rule.Repeats()) {
        return std::nullopt;
    }
    const QDate first = DateOfText(alarm.Date);
    const QTime time = TimeOfText(alarm.Time);
    if (!first.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    if (rule.Kind == TRepeatKind::Every) {
        return NextByInterval(rule, alarm, first, time, after, moments);
    }
    return NextByDays(rule, alarm, first, time, after, moments);
}
