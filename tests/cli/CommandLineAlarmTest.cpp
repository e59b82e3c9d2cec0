// The alarm that --add makes: the moment from --in or from --date and --time, written in the
// texts the alarm editor writes, and the messages for dates, times and durations that are
// not ones. The clock is a fixed moment; the C locale's short date format is yyyy/M/d.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "AlarmFixtures.h"
#include "app/CommandLineAlarm.h"
#include "platform/DateTimeText.h"

namespace {

// Late on New Year's Eve, with a fraction of a second: --in counts from the whole second.
const QDateTime Now(QDate(2026, 12, 31), QTime(23, 59, 58, 700));

// Builds the options of a --date/--time call. A null date leaves Date as TAddOptions has it by
// default, which the cases use to mean that no --date was given; Time is always set.
TAddOptions At(const char* date, const char* time) {
    TAddOptions options;
    if (date) {
        options.Date = QString::fromUtf8(date);
    }
    options.Time = QString::fromUtf8(time);
    return options;
}

// Only the duration is set, so Date and Time keep their defaults and the moment can come from --in
// alone.
TAddOptions In(const char* duration) {
    TAddOptions options;
    options.In = QString::fromUtf8(duration);
    return options;
}

// Passes only when MakeCommandLineAlarm throws ECommandLineError and its message contains the
// fragment. A normal return is a failure, and any other exception type leaves the test. The label
// only names the case in the output.
void ExpectRefused(const TAddOptions& options, const char* message, const std::string& label) {
    try {
        MakeCommandLineAlarm(options, Now);
        ADD_FAILURE() << "accepted: " << label;
    } catch (const ECommandLineError& error) {
        EXPECT_TRUE(error.Message.contains(QString::fromUtf8(message)))
            << label << " gave " << error.Message.toStdString();
    }
}

// Each case is traced from Now, 23:59:58. "90s" gives 23:59:58 + 90 s = 00:01:28 on the next day
// and year. "1H2M3S" is 3723 s and lands at 01:02:01, so unit letters may be capitals. "48h" lands
// two days on at the same second.
TEST(CommandLineAlarm, DurationsCountFromTheCurrentSecond) {
    const struct {
        const char* Duration;
        const char* Date;
        const char* Time;
    } cases[] = {
        {"1s", "2026/12/31", "23:59:59"}, {"90s", "2027/1/1", "00:01:28"},
        {"45m", "2027/1/1", "00:44:58"},  {"1h30m", "2027/1/1", "01:29:58"},
        {"2h5s", "2027/1/1", "02:00:03"}, {"1H2M3S", "2027/1/1", "01:02:01"},
        {"48h", "2027/1/2", "23:59:58"},
    };
    for (const auto& c : cases) {
        const TCommandLineAlarm added = MakeCommandLineAlarm(In(c.Duration), Now);
        EXPECT_EQ(added.Alarm.Date, c.Date) << c.Duration;
        EXPECT_EQ(added.Alarm.Time, c.Time) << c.Duration;
    }
}

// Dates may come in ISO form, with or without leading zeros, or in the locale's format. They are
// always written as yyyy/M/d, and times as hh:mm:ss: "8:05" becomes "08:05:00".
TEST(CommandLineAlarm, DatesAndTimesAreWrittenAsTheEditorWritesThem) {
    const struct {
        const char* Date;
        const char* Time;
        const char* WrittenDate;
        const char* WrittenTime;
    } cases[] = {
        {"2027-01-02", "8:05", "2027/1/2", "08:05:00"},
        {"2027-1-2", "08:05:30", "2027/1/2", "08:05:30"},
        {"2027/1/2", "23:59:59", "2027/1/2", "23:59:59"},  // the locale's own format
        {"2028-02-29", "0:00", "2028/2/29", "00:00:00"},   // a leap day
        {"2020-06-01", "12:00", "2020/6/1", "12:00:00"},   // the past is stored, as the editor does
        {nullptr, "7:30", "2026/12/31", "07:30:00"},       // no date: today, as the editor starts
    };
    // The case without a date takes Now's date, 2026/12/31.
    for (const auto& c : cases) {
        const TCommandLineAlarm added = MakeCommandLineAlarm(At(c.Date, c.Time), Now);
        EXPECT_EQ(added.Alarm.Date, c.WrittenDate) << (c.Date ? c.Date : "today") << ' ' << c.Time;
        EXPECT_EQ(added.Alarm.Time, c.WrittenTime) << c.Time;
    }
}

// The written date follows the short date format set at the time of the call, here dd.MM.yyyy,
// while ISO input is still read. The format is set back with an empty value before any check runs.
TEST(CommandLineAlarm, FollowsTheShortDateFormatInForce) {
    platform::SetShortDateFormat("dd.MM.yyyy");
    const TCommandLineAlarm iso = MakeCommandLineAlarm(At("2027-01-02", "08:00"), Now);
    const TCommandLineAlarm local = MakeCommandLineAlarm(At("03.01.2027", "08:00"), Now);
    platform::SetShortDateFormat({});
    EXPECT_EQ(iso.Alarm.Date, "02.01.2027");
    EXPECT_EQ(local.Alarm.Date, "03.01.2027");
}

// A bare --in alarm is enabled and removed once fired, does not repeat (Type 0, Interval "0:0"),
// and has no reminder, music or image. --hint, --keep and --disabled then turn on the reminder,
// turn off AutoRemove and turn off Enabled in turn.
TEST(CommandLineAlarm, FixedFieldsAndOptions) {
    TAddOptions options = In("10s");
    options.Action = actOpenAddress;
    options.Path = "https://example.org/";
    const TAlarmData plain = MakeCommandLineAlarm(options, Now).Alarm;
    EXPECT_TRUE(plain.Enabled);
    EXPECT_TRUE(plain.AutoRemove);
    EXPECT_EQ(plain.Action, actOpenAddress);
    EXPECT_EQ(plain.Type, 0);
    EXPECT_EQ(plain.Interval, "0:0");
    EXPECT_EQ(plain.Path, "https://example.org/");
    EXPECT_FALSE(plain.EnabledHint);
    EXPECT_TRUE(plain.HintText.isEmpty());
    EXPECT_TRUE(plain.Music.isEmpty());
    EXPECT_TRUE(plain.Image.isEmpty());

    options.Hint = "该走了";
    options.Keep = true;
    options.Disabled = true;
    const TAlarmData full = MakeCommandLineAlarm(options, Now).Alarm;
    EXPECT_TRUE(full.EnabledHint);
    EXPECT_EQ(full.HintText, "该走了");
    EXPECT_FALSE(full.AutoRemove);
    EXPECT_FALSE(full.Enabled);

    // A given but empty hint still turns the reminder on: whether --hint is present decides, not
    // its text.
    options.Hint = "";  // a reminder with an empty text, as the editor allows
    EXPECT_TRUE(MakeCommandLineAlarm(options, Now).Alarm.EnabledHint);
}

// The running program reads the sound from wherever it was started: the path is made whole.
TEST(CommandLineAlarm, TheSoundIsStoredByItsFullPathAndMustExist) {
    // The sound is named relative to a current directory this test moves into, so the stored path
    // must be resolved against it.
    QTemporaryDir folder;
    const QString sound = folder.filePath("铃声.wav");
    testsupport::WriteFile(sound, "RIFF");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    TAddOptions options = In("10s");
    options.Sound = "铃声.wav";
    const TAlarmData relative = MakeCommandLineAlarm(options, Now).Alarm;
    options.Sound = "";
    const TAlarmData none = MakeCommandLineAlarm(options, Now).Alarm;
    options.Sound = "无此文件.wav";
    // The inner catch checks the exact message and rethrows, so EXPECT_THROW checks the exception
    // type as well.
    EXPECT_THROW(
        {
            try {
                MakeCommandLineAlarm(options, Now);
            } catch (const ECommandLineError& error) {
                EXPECT_EQ(error.Message, "声音文件“无此文件.wav”不存在");
                throw;
            }
        },
        ECommandLineError);
    // The working directory is restored before the checks. The sound is stored as its full path in
    // native separators, and an empty --sound stores no music.
    QDir::setCurrent(before);
    EXPECT_EQ(relative.Music, QDir::toNativeSeparators(sound));
    EXPECT_TRUE(none.Music.isEmpty());
}

// Moment is returned beside the alarm. "2s" from 23:59:58.700 is exactly midnight with no
// milliseconds, so the fraction of a second is dropped. A past moment comes back unchanged.
TEST(CommandLineAlarm, MomentIsKeptForTheCaller) {
    EXPECT_EQ(MakeCommandLineAlarm(In("2s"), Now).Moment,
              QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)));
    EXPECT_EQ(MakeCommandLineAlarm(At("2020-06-01", "12:00"), Now).Moment,
              QDateTime(QDate(2020, 6, 1), QTime(12, 0)));
}

// Every message quotes the text at fault. "8:5" is refused although "8:05" is accepted, because
// minutes need two digits. In a duration the units go hours, minutes, seconds, each at most once.
// A bare number, a sign and an empty text are refused, zero has its own message, and a huge count
// hits the 100-year cap. With nothing given, --time is asked for.
TEST(CommandLineAlarm, WrongMomentsNameTheText) {
    const struct {
        TAddOptions Options;
        const char* Message;
    } cases[] = {
        {At("2026-02-30", "08:00"), "日期“2026-02-30”无效"},
        {At("2027-13-01", "08:00"), "日期“2027-13-01”无效"},
        {At("2027-00-10", "08:00"), "日期“2027-00-10”无效"},
        {At("tomorrow", "08:00"), "日期“tomorrow”无效"},
        {At("2027/1/2 08:00", "08:00"), "日期“2027/1/2 08:00”无效"},
        {At("08:00", "08:00"), "日期“08:00”无效"},
        {At("", "08:00"), "日期“”无效"},
        {At("2027-01-02", "24:00"), "时间“24:00”无效"},
        {At("2027-01-02", "08:60"), "时间“08:60”无效"},
        {At("2027-01-02", "8"), "时间“8”无效"},
        {At("2027-01-02", "8:5"), "时间“8:5”无效"},
        {At("2027-01-02", "08:00:60"), "时间“08:00:60”无效"},
        {In("0s"), "时长必须大于零"},
        {In("90"), "时长“90”无效"},
        {In("5x"), "时长“5x”无效"},
        {In("1m1h"), "时长“1m1h”无效"},
        {In("1h1h"), "时长“1h1h”无效"},
        {In(""), "时长“”无效"},
        {In("-5m"), "时长“-5m”无效"},
        {In("999999999h"), "不能超过 100 年"},
        {TAddOptions{}, "--add 需要 --time"},
    };
    for (const auto& c : cases) {
        ExpectRefused(c.Options, c.Message, c.Message);
    }
    // --in together with --time is a conflict, and --date without --time still asks for --time.
    TAddOptions both = In("5m");
    both.Time = "08:00";
    ExpectRefused(both, "--in 不能与 --date 或 --time 同用", "--in with --time");
    TAddOptions dateOnly;
    dateOnly.Date = "2027-01-02";
    ExpectRefused(dateOnly, "--add 需要 --time", "--date alone");
}

// Each case has a valid --in, so only the repeat rule can cause the refusal. "every:90s" fails
// because intervals count whole minutes.
TEST(CommandLineAlarm, RepeatWordsThatAreNoRuleAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"hourly", "可用 daily、weekdays"},
        {"weekly:", "星期用 1（周一）到 7（周日）"},
        {"weekly:0,8", "星期用 1（周一）到 7（周日）"},
        {"every:90s", "间隔以整分钟计"},
        {"every:0m", "时长必须大于零"},
        {"every:", "请用 90s、45m、1h30m"},
    };
    for (const auto& [words, message] : cases) {
        TAddOptions options = In("10m");
        options.Repeat = QString::fromUtf8(words);
        ExpectRefused(options, message, words);
    }
}

}  // namespace
