// The checker as the program hosts it: the slow rest of a firing (the save, waiting for
// another writer's lock) runs aside, so the next second's alarm is still checked in its own
// pass; a save that cannot finish is retried and told once, and the firing's change is never
// lost.

#include <gtest/gtest.h>

#include <QLockFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "AlarmFixtures.h"
#include "GuiTestSupport.h"
#include "alarm/AlarmFileChange.h"
#include "alarm/FiringRunner.h"
#include "app/CheckerHost.h"

using namespace guitest;
using testsupport::MakeAlarm;

namespace {

// Two alarms a second apart, no reminder, no action; each removed once fired.
std::vector<TAlarmData> TwoAlarms() {
    return {MakeAlarm("2026/12/12", "12:30:00"), MakeAlarm("2026/12/12", "12:30:01"),
            MakeAlarm("2027/1/1", "08:00:00")};
}

class CheckerHostTest : public ::testing::Test {
protected:
    CheckerHostTest() {
        WriteAlarms(fixture.FilePath, TwoAlarms());
        fixture.Fake->Now = QDateTime(QDate(2026, 12, 12), QTime(12, 29, 59));
        host = std::make_unique<TCheckerHost>(
            TCheckerHostSettings{fixture.FilePath, fixture.Folder.filePath("state"), {}, true},
            &timer);
        QObject::connect(host.get(), &TCheckerHost::Notice,
                         [this](const QString& message) { notices << message; });
        WakeAt(QTime(12, 29, 59));
    }
    void WakeAt(QTime time) {
        fixture.Fake->Now = QDateTime(QDate(2026, 12, 12), time);
        host->Wake();
    }
    QStringList Times() const {
        QStringList times;
        for (int i = 0; i < host->Alarms().GetCount(); ++i) {
            times << host->Alarms().GetItem(i)->Time;
        }
        return times;
    }
    int SaveFailureNotices() const {
        return int(notices.filter(QStringLiteral("保存失败")).size());
    }

    MainFormFixture fixture;
    QTimer timer;
    std::unique_ptr<TCheckerHost> host;
    QStringList notices;
};

TEST_F(CheckerHostTest, AnotherWritersLockHoldsUpNoPass) {
    QLockFile held(AlarmFileLockPath(fixture.FilePath));
    ASSERT_TRUE(held.tryLock(0));
    WakeAt(QTime(12, 30, 0));
    EXPECT_EQ(host->PendingSaves(), 1);  // waiting for the lock, aside
    WakeAt(QTime(12, 30, 1));
    EXPECT_EQ(Times(), QStringList{"08:00:00"});  // both fired, each in its second
    EXPECT_EQ(ReadAlarms(fixture.FilePath).size(), 3u);
    held.unlock();
    QTRY_COMPARE_WITH_TIMEOUT(host->PendingSaves(), 0, 5000);
    EXPECT_EQ(ReadAlarms(fixture.FilePath), std::vector<TAlarmData>{TwoAlarms()[2]});
    QTRY_COMPARE_WITH_TIMEOUT(Times(), QStringList{"08:00:00"}, 1000);
    EXPECT_EQ(SaveFailureNotices(), 0);
}

TEST_F(CheckerHostTest, ASaveThatFailsIsToldOnceAndRetriedUntilItLands) {
    const QByteArray broken = "<Root><闹铃列表>";
    testsupport::WriteFile(fixture.FilePath, broken);  // another tool is half way through
    WakeAt(QTime(12, 30, 0));
    QTRY_COMPARE_WITH_TIMEOUT(SaveFailureNotices(), 1, 3000);
    EXPECT_EQ(testsupport::ReadFile(fixture.FilePath), broken);  // never overwritten
    EXPECT_EQ(host->PendingSaves(), 1);
    // Tried again meanwhile, not told again.
    QTest::qWait(TFiringRunner::RetryMSecs + 500);
    EXPECT_EQ(SaveFailureNotices(), 1);
    // The other tool finishes its write: the firing's change goes onto it.
    WriteAlarms(fixture.FilePath, TwoAlarms());
    QTRY_COMPARE_WITH_TIMEOUT(host->PendingSaves(), 0, 2 * TFiringRunner::RetryMSecs + 1000);
    const std::vector<TAlarmData> onDisk = ReadAlarms(fixture.FilePath);
    ASSERT_EQ(onDisk.size(), 2u);
    EXPECT_EQ(onDisk[0].Time, "12:30:01");
}

// A repeating alarm fires at consecutive occurrences while the saves wait aside for another
// writer's lock; the one save that follows carries it to the occurrence after the last.
TEST_F(CheckerHostTest, ARepeatingAlarmFiresAtEachOccurrenceWhileItsSavesWait) {
    TAlarmData alarm = MakeAlarm("2026/12/12", "12:30:00", actOpenFile);
    alarm.Path = "/usr/bin/true";
    alarm.Type = 1;
    alarm.Interval = "0:1";
    WriteAlarms(fixture.FilePath, {alarm});
    host->Reload();
    QLockFile held(AlarmFileLockPath(fixture.FilePath));
    ASSERT_TRUE(held.tryLock(0));
    WakeAt(QTime(12, 30, 0));
    EXPECT_EQ(Times(), QStringList{"12:31:00"});
    WakeAt(QTime(12, 30, 59));
    WakeAt(QTime(12, 31, 0));
    EXPECT_EQ(Times(), QStringList{"12:32:00"});
    EXPECT_EQ(host->PendingSaves(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.Fake->Opens.size(), size_t(2), 2000);
    held.unlock();
    QTRY_COMPARE_WITH_TIMEOUT(host->PendingSaves(), 0, 5000);
    alarm.Time = "12:32:00";
    EXPECT_EQ(ReadAlarms(fixture.FilePath), std::vector<TAlarmData>{alarm});
    EXPECT_EQ(Times(), QStringList{"12:32:00"});
}

}  // namespace
