/*
 * Turns the text of the --add options into an alarm record and the moment it falls due. The small
 * readers for dates, times, durations and repeat words each return a value or throw
 * ECommandLineError quoting the text as typed. MakeCommandLineAlarm calls them, takes the moment
 * from --in or from --time and --date, moves it to the rule's first day and fills the TAlarmData
 * fields. For a repeating rule whose start has passed, it then replaces the record with the rule's
 * next occurrence. RepeatFromOption reads "every:" through SecondsFromDuration, so the same limits
 * apply there.
 */
#include "app/CommandLineAlarm.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "alarm/LocalMoment.h"
#include "platform/DateTimeText.h"

namespace {

// Durations are capped so the moment stays a date the file can hold.
constexpr qint64 LongestDurationSeconds = qint64(100) * 366 * 24 * 3600;

// The hint added to every date error names both accepted forms, with the short date format as the
// platform reports it.
QString DateFormatHint() {
    return QStringLiteral("请用 YYYY-MM-DD 或本机的短日期格式（%1）")
        .arg(platform::ShortDateFormat());
}

// The sound file as the running program finds it whatever its working folder: a full path.
QString SoundFromOption(const QString& text) {
    // An empty value skips the file check and leaves Music empty; a missing --sound reaches here
    // as empty through value_or.
    if (text.isEmpty()) {
        return {};
    }
    const QFileInfo file(text);
    // isFile is false for a folder as well as a missing path, so both get this message.
    if (!file.isFile()) {
        throw ECommandLineError(QStringLiteral("声音文件“%1”不存在").arg(text));
    }
    // The path is made absolute against this command's working folder and written with native
    // separators, as the editor's browse button stores it.
    return QDir::toNativeSeparators(file.absoluteFilePath());
}

}  // namespace

QDate DateFromOption(const QString& text) {
    // One- or two-digit month and day are accepted, so "2026-3-7" reads. A match with an
    // impossible day such as 2026-02-30 gives an invalid QDate and is refused below.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = iso.match(trimmed);
    QDate date;
    if (match.hasMatch()) {
        date =
            QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    } else {
        // The reader of the short date format also takes a time, or a time alone: a date
        // option holds a date and nothing else.
        TDateTime value;
        if (!trimmed.contains(u':') && TryStrToDateTime(trimmed, value)) {
            date = value.ToQDateTime().date();
        }
    }
    // This covers both a text that matched neither form and an ISO match that named no real day; a
    // default QDate is invalid.
    if (!date.isValid()) {
        throw ECommandLineError(QStringLiteral("日期“%1”无效：%2").arg(text, DateFormatHint()));
    }
    return date;
}

QTime TimeFromOption(const QString& text) {
    // Hours take one or two digits, minutes exactly two, and seconds are optional: "7:05" gives
    // 07:05:00. "24:00" and "7:60" match the pattern, but they make an invalid QTime and throw.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    QTime time;
    if (match.hasMatch()) {
        time = QTime(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
    }
    if (!time.isValid()) {
        throw ECommandLineError(
            QStringLiteral("时间“%1”无效：请用 24 小时制的 HH:MM 或 HH:MM:SS").arg(text));
    }
    return time;
}

qint64 SecondsFromDuration(const QString& text) {
    // Every group is optional, so the pattern also matches an empty text, which is refused
    // explicitly. Nine digits per unit keep 999999999h × 3600 well inside qint64 before the cap is
    // checked. Matching ignores case, so "1H30M" is accepted.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:(\\d{1,9})h)?(?:(\\d{1,9})m)?(?:(\\d{1,9})s)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = pattern.match(trimmed);
    const auto invalid = [&](const QString& why) {
        return ECommandLineError(QStringLiteral("时长“%1”无效：%2").arg(text, why));
    };
    if (trimmed.isEmpty() || !match.hasMatch()) {
        throw invalid(QStringLiteral("请用 90s、45m、1h30m 这样的写法"));
    }
    // A group that did not take part captures an empty string, and its toLongLong is 0. For
    // example, "1h30m" gives 3600 + 1800 + 0 = 5400, while "0m" sums to 0 and is refused next.
    const qint64 seconds = match.captured(1).toLongLong() * 3600 +
                           match.captured(2).toLongLong() * 60 + match.captured(3).toLongLong();
    if (seconds <= 0) {
        throw invalid(QStringLiteral("时长必须大于零"));
    }
    // 100 × 366 × 24 × 3600 = 3,162,240,000 seconds, which is why the sum and the cap are qint64.
    if (seconds > LongestDurationSeconds) {
        throw invalid(QStringLiteral("时长不能超过 100 年"));
    }
    return seconds;
}

TRepeatRule RepeatFromOption(const QString& text) {
    // The word is compared trimmed and in lower case, so "Daily" and " WEEKLY:1,3 " are accepted;
    // error messages still quote the original text.
    const QString word = text.trimmed().toLower();
    const auto invalid = [&](const QString& why) {
        return ECommandLineError(QStringLiteral("重复规则“%1”无效：%2").arg(text, why));
    };
    TRepeatRule rule;
    if (word == QLatin1String("daily")) {
        rule.Kind = TRepeatKind::Daily;
    } else if (word == QLatin1String("weekdays")) {
        // "weekdays" is the weekly rule on ISO days 1 to 5, built by the same RepeatRuleOf that
        // reads a file's Interval text.
        rule = RepeatRuleOf(std::int16_t(TRepeatKind::Weekly), QStringLiteral("1,2,3,4,5"));
    } else if (word.startsWith(QLatin1String("weekly:"))) {
        // mid(7) drops "weekly:"; the rest goes to RepeatRuleOf as the Interval text. A result
        // that does not repeat means the day list did not read.
        rule = RepeatRuleOf(std::int16_t(TRepeatKind::Weekly), word.mid(7));
        if (!rule.Repeats()) {
            throw invalid(QStringLiteral("星期用 1（周一）到 7（周日）的数字，以逗号分隔"));
        }
    } else if (word == QLatin1String("monthly")) {
        rule.Kind = TRepeatKind::Monthly;
    } else if (word == QLatin1String("yearly")) {
        rule.Kind = TRepeatKind::Yearly;
    } else if (word.startsWith(QLatin1String("every:"))) {
        // mid(6) drops "every:". The interval must be whole minutes: "90s" leaves 90 % 60 = 30 and
        // is refused, while "1h30m" (5400 seconds) passes.
        const qint64 seconds = SecondsFromDuration(word.mid(6));
        if (seconds % 60 != 0) {
            throw invalid(QStringLiteral("间隔以整分钟计，如 45m、1h30m"));
        }
        // The Interval text is "hours:minutes" with hours left unwrapped. 5400 seconds gives
        // 5400/3600 = 1 and 5400/60 % 60 = 30, so "1:30", and "every:30h" gives "30:0".
        rule = RepeatRuleOf(std::int16_t(TRepeatKind::Every),
                            QStringLiteral("%1:%2").arg(seconds / 3600).arg(seconds / 60 % 60));
        // When RepeatRuleOf returns a rule that does not repeat, the interval is reported as too
        // long.
        if (!rule.Repeats()) {
            throw invalid(QStringLiteral("间隔太长"));
        }
    } else {
        throw invalid(
            QStringLiteral("可用 daily、weekdays、weekly:1,3,5、monthly、yearly、every:45m"));
    }
    return rule;
}

TCommandLineAlarm MakeCommandLineAlarm(const TAddOptions& options, const QDateTime& now) {
    QDateTime moment;
    // --in cannot be combined with --date or --time, so the moment has exactly one source.
    if (options.In) {
        if (options.Date || options.Time) {
            throw ECommandLineError(QStringLiteral("--in 不能与 --date 或 --time 同用"));
        }
        // Milliseconds are dropped so the moment, and the "HH:mm:ss" time written below, fall on a
        // whole second. At 10:00:05.700, --in 90s gives 10:01:35.
        const QDateTime thisSecond(
            now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        moment = thisSecond.addSecs(SecondsFromDuration(*options.In));
    } else {
        if (!options.Time) {
            throw ECommandLineError(QStringLiteral("--add 需要 --time（可加 --date）或 --in"));
        }
        // Without --date the day is today. A time already past today is kept as given; only a
        // repeating rule is moved forward further down.
        const QDate date = options.Date ? DateFromOption(*options.Date) : now.date();
        moment = QDateTime(date, TimeFromOption(*options.Time));
    }

    const QString sound = SoundFromOption(options.Sound.value_or(QString()));
    const TRepeatRule rule = options.Repeat ? RepeatFromOption(*options.Repeat) : TRepeatRule{};
    // This is the same call the editor's OK makes, so a weekly alarm added here starts on the day
    // the editor would give it; the time is kept.
    moment.setDate(FirstRepeatDay(rule, moment.date()));

    TCommandLineAlarm result;
    result.Moment = moment;
    TAlarmData& alarm = result.Alarm;
    const QDate date = moment.date();
    alarm.Date = DateToStr(EncodeDate(date.year(), unsigned(date.month()), unsigned(date.day())));
    alarm.Time = moment.time().toString(QStringLiteral("HH:mm:ss"));
    // Both flags reverse the editor's defaults: an added alarm is enabled and removes itself
    // unless --disabled or --keep is given.
    alarm.Enabled = !options.Disabled;
    alarm.AutoRemove = !options.Keep;
    alarm.Action = options.Action;
    alarm.Type = RepeatType(rule);
    alarm.Interval = RepeatInterval(rule);
    alarm.Path = options.Path;
    // The hint is turned on whenever --hint was given, even with an empty text; without it,
    // HintText is empty and the hint is off.
    alarm.EnabledHint = options.Hint.has_value();
    alarm.HintText = options.Hint.value_or(QString());
    alarm.Music = sound;
    alarm.Image.clear();
    // A moment equal to now counts as passed. NextOccurrence is asked from now in UTC, and its
    // moment is turned back to local time. A rule with no future occurrence is refused. A one-off
    // alarm in the past is kept as it is.
    if (rule.Repeats() && moment <= now) {
        // A rule whose first occurrence has passed starts with the next one.
        TLocalMoments moments;
        const std::optional<TNextOccurrence> next =
            NextOccurrence(alarm, now.toUTC(), moments);
        if (!next) {
            throw ECommandLineError(QStringLiteral("这条重复定时不会再到期"));
        }
        alarm = next->Alarm;
        result.Moment = next->Moment.toLocalTime();
    }
    return result;
}
