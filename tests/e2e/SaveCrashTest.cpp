// A process killed at any moment of a save must leave the previous or the new alarm file,
// complete and readable: never a damaged, empty or shortened one.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "AlarmFixtures.h"
#include "alarm/AlarmDataFile.h"

using namespace testsupport;

namespace {

constexpr int AlarmCount = 400;

TEST(SaveCrash, KilledWhileSavingNeverDamagesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("AlarmData.xml");
    QStringList elements;
    for (int i = 0; i < AlarmCount; ++i) {
        elements << AlarmElement(MakeAlarm("2030/1/1", "08:00:00", actNone, true, true, "初始"));
    }
    WriteFile(path, AlarmFileBytes(elements));

    QRandomGenerator random(20261212);
    for (int round = 0; round < 60; ++round) {
        QProcess saver;
        saver.start(QStringLiteral(SAVE_LOOP_PATH), {path});
        ASSERT_TRUE(saver.waitForReadyRead(10000)) << "the save loop did not start";
        // Kill somewhere inside the stream of saves: each save takes a few milliseconds.
        QThread::usleep(random.bounded(500, 40000));
        saver.kill();
        saver.waitForFinished();

        TAlarmDataFile file;
        file.FileName = path;
        ASSERT_NO_THROW(file.Load()) << "round " << round;
        ASSERT_EQ(file.Items->GetCount(), AlarmCount) << "round " << round;
    }
    // The temporary files of interrupted saves are the only leftovers; the file itself is
    // always whole.
    const QStringList leftovers = QDir(dir.path()).entryList({"AlarmData.xml*"}, QDir::Files);
    EXPECT_TRUE(leftovers.contains("AlarmData.xml"));
}

}  // namespace
