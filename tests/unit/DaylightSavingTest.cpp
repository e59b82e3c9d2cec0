// On the days the clocks change, every alarm still fires exactly once: one set in the hour
// that is skipped fires in the first second after the jump, one in the hour that comes twice
// at its first occurrence. Under a zone rule of the test's own; the machine's clock and zone
// are left alone.

#include <gtest/gtest.h>

#include "CheckerFixture.h"
#include "ScopedZone.h"
#include "alarm/LocalMoment.h"

using namespace testsupport;

namespace {

QDateTime Utc(const QDate& day, int hour, int minute, int second) {
    return QDateTime(day, QTime(hour, minute, second), Qt::UTC);
}

struct MomentCase {
    const char* Name;
    QDate Day;
    QTime Reading;
    QDateTime Expected;  // in UTC
};

TEST(LocalMoment, EachReadingHasOneMomentOnTheDaysTheClocksChange) {
    const ScopedZone zone(TestZone);
    const MomentCase cases[] = {
        {"ordinary winter day", QDate(2026, 1, 5), QTime(8, 0), Utc(QDate(2026, 1, 5), 7, 0, 0)},
        {"ordinary summer day", QDate(2026, 7, 5), QTime(8, 0), Utc(QDate(2026, 7, 5), 6, 0, 0)},
        {"just before the jump", JumpForward, QTime(1, 59, 59), Utc(JumpForward, 0, 59, 59)},
        {"skipped: the jump itself", JumpForward, QTime(2, 0), Utc(JumpForward, 1, 0, 0)},
        {"skipped", JumpForward, QTime(2, 30), Utc(JumpForward, 1, 0, 0)},
        {"skipped, last second", JumpForward, QTime(2, 59, 59), Utc(JumpForward, 1, 0, 0)},
        {"just after the jump", JumpForward, QTime(3, 0), Utc(JumpForward, 1, 0, 0)},
        {"repeated: first occurrence", FallBack, QTime(2, 30), Utc(FallBack, 0, 30, 0)},
        {"repeated, first second", FallBack, QTime(2, 0), Utc(FallBack, 0, 0, 0)},
        {"after the repeated hour", FallBack, QTime(3, 0), Utc(FallBack, 2, 0, 0)},
    };
    for (const MomentCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QDateTime moment = FirstMomentReading(c.Day, c.Reading);
        EXPECT_EQ(moment.toUTC(), c.Expected) << moment.toString(Qt::ISODate).toStdString();
    }
    EXPECT_FALSE(FirstMomentReading(QDate(), QTime(8, 0)).isValid());
}

TAlarmData Opening(const QDate& day, const QString& time, const QString& path) {
    TAlarmData alarm = MakeAlarm(day.toString("yyyy/M/d"), time, actOpenFile, false);
    alarm.Path = path;
    return alarm;
}

struct DstCase {
    const char* Name;
    QDate Day;
    QStringList Times;    // the alarms' times
    QDateTime From, To;   // one pass a second from..to, in UTC
    std::vector<std::pair<QString, QDateTime>> Fired;  // path, UTC second of its pass
};

class DaylightSaving : public CheckerFixture, public ::testing::WithParamInterface<DstCase> {
protected:
    const ScopedZone zone{TestZone};
};

TEST_P(DaylightSaving, EveryAlarmFiresOnceInItsSecond) {
    const DstCase& c = GetParam();
    QList<TAlarmData> alarms;
    for (const QString& time : c.Times) {
        alarms << Opening(c.Day, time, time);
    }
    Load(alarms);
    std::vector<std::pair<QString, QDateTime>> fired;
    for (QDateTime pass = c.From; pass <= c.To; pass = pass.addSecs(1)) {
        const size_t before = fake->Opens.size();
        TickAt(pass.toLocalTime());
        for (size_t i = before; i < fake->Opens.size(); ++i) {
            fired.emplace_back(fake->Opens[i].File, pass);
        }
    }
    EXPECT_EQ(fired, c.Fired);
    EXPECT_TRUE(missed.empty());
    EXPECT_TRUE(errors.empty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Checker, DaylightSaving,
    ::testing::Values(
        // 02:00 local (UTC+1) becomes 03:00 (UTC+2) at 01:00 UTC.
        DstCase{"SkippedHour", JumpForward, {"02:30:00", "01:59:59", "03:00:00", "02:00:00"},
                Utc(JumpForward, 0, 59, 50), Utc(JumpForward, 1, 0, 5),
                {{"01:59:59", Utc(JumpForward, 0, 59, 59)},
                 {"02:30:00", Utc(JumpForward, 1, 0, 0)},
                 {"03:00:00", Utc(JumpForward, 1, 0, 0)},
                 {"02:00:00", Utc(JumpForward, 1, 0, 0)}}},
        // 03:00 local (UTC+2) becomes 02:00 (UTC+1) at 01:00 UTC: 02:30 reads twice.
        DstCase{"RepeatedHour", FallBack, {"02:30:00", "02:59:59", "03:00:00"},
                Utc(FallBack, 0, 29, 55), Utc(FallBack, 2, 0, 5),
                {{"02:30:00", Utc(FallBack, 0, 30, 0)},
                 {"02:59:59", Utc(FallBack, 0, 59, 59)},
                 {"03:00:00", Utc(FallBack, 2, 0, 0)}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Asleep across the jump: the alarm in the skipped hour is reported once, like any other
// that came due while nothing checked.
TEST_F(CheckerFixture, AnAlarmInTheSkippedHourPassedWhileAsleepIsReported) {
    const ScopedZone zone(TestZone);
    Load({Opening(JumpForward, "02:30:00", "skipped")});
    TickAt(Utc(JumpForward, 0, 0, 0).toLocalTime());
    TickAt(Utc(JumpForward, 3, 0, 0).toLocalTime());
    EXPECT_TRUE(fake->Opens.empty());
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0][0].Alarm.Path, "skipped");
}

}  // namespace
