// The checker fires alarms while another process keeps adding alarms to the same file: no
// change of either writer may be lost, and every due alarm fires exactly once.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include "../unit/CheckerFixture.h"

using namespace testsupport;

namespace {

constexpr int AddedCount = 60;
constexpr int FiredCount = 8;

struct WriterCase {
    const char* Name;
    QStringList ExtraArguments;
};

class WriterRaceTest : public CheckerFixture, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(WriterRaceTest, NoChangeIsLostAndEachAlarmFiresOnce) {
    QList<TAlarmData> due;
    for (int i = 0; i < FiredCount; ++i) {
        TAlarmData alarm = MakeAlarm("2026/12/12", QTime(12, 30, i).toString("HH:mm:ss"),
                                     actOpenFile, i % 2 == 0);
        alarm.Path = QStringLiteral("/fired/%1").arg(i);
        due << alarm;
    }
    Load(due);

    QProcess adder;
    adder.start(QStringLiteral(ADD_LOOP_PATH),
                QStringList{FileName(), QString::number(AddedCount), "10"} +
                    GetParam().ExtraArguments);
    ASSERT_TRUE(adder.waitForStarted());
    // One pass a second of the fake clock, with the reload the main window does after a
    // pass that fired, while the other writer works; then some more until it is done.
    QElapsedTimer running;
    running.start();
    bool adderDone = false;
    for (int second = 0; !adderDone || second < FiredCount; ++second) {
        ASSERT_LT(running.elapsed(), 30000) << "the other writer did not finish";
        TickAt(QTime(12, 30, 0).addSecs(second));
        if (checker.Changed) {
            checker.LoadAlarms();
        }
        adderDone = adderDone || adder.waitForFinished(40);  // also the pause between passes
    }
    ASSERT_EQ(adder.exitCode(), 0) << adder.readAllStandardError().toStdString();

    QStringList opened;
    for (const FakeBackend::Open& open : fake->Opens) {
        opened << open.File;
    }
    opened.sort();
    QStringList expected;
    for (const TAlarmData& alarm : due) {
        expected << alarm.Path;
    }
    EXPECT_EQ(opened, expected);

    int added = 0;
    QStringList left;
    for (const TAlarmData& alarm : OnDisk()) {
        if (alarm.HintText.startsWith("added ")) {
            ++added;
        } else {
            EXPECT_FALSE(alarm.Enabled) << alarm.Path.toStdString();
            left << alarm.Path;
        }
    }
    EXPECT_EQ(added, AddedCount);
    // The alarms marked for removal are gone, the others switched off.
    EXPECT_EQ(left, QStringList({"/fired/1", "/fired/3", "/fired/5", "/fired/7"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterRaceTest,
                         ::testing::Values(WriterCase{"OurOwnWriterWithTheLock", {"--locked"}},
                                           WriterCase{"AnOutsideToolThatRenamesAtomically", {}}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
