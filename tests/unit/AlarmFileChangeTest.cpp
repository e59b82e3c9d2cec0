// Every writer's change to the alarm file goes through one locked read, change and replace.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <unistd.h>

#include "AlarmFixtures.h"
#include "alarm/AlarmFileChange.h"
#include "alarm/AlarmFileLock.h"
#include "platform/AtomicFile.h"
#include "platform/DateTimeText.h"

using namespace testsupport;

namespace {

// Exercises ChangeAlarmFile, which runs a caller's change on the alarm items read from a path and
// writes the result back. Each test starts in a fresh temporary folder whose AlarmData.xml holds
// one alarm dated 2027/1/1, with the short date format set to yyyy/M/d and cleared again when the
// fixture is destroyed. The tests check that a file replaced mid-change is read again and the
// change rerun, that a throwing or empty change and an unreadable file leave the bytes alone, that
// a dead writer's lock is taken over, and that permission bits survive the replace.
class AlarmFileChangeTest : public ::testing::Test {
protected:
    AlarmFileChangeTest() {
        // The format is set before the fixture file is written so its dates are in the form the
        // alarm code reads; the destructor clears it so later tests start from the default.
        platform::SetShortDateFormat("yyyy/M/d");
        WriteFile(path, AlarmFileBytes({AlarmElement(MakeAlarm("2027/1/1", "08:00:00"))}));
    }
    ~AlarmFileChangeTest() override { platform::SetShortDateFormat(QString()); }

    // Appends one alarm dated 2027/2/2, so a successful change takes the one-alarm fixture to two.
    static void AddOne(lum::TItems<TAlarmData>& items) {
        items.Add(new TAlarmData(MakeAlarm("2027/2/2", "09:00:00")));
    }
    // Another writer that saves through a rename, without the lock, a list of these dates.
    void RenameInPlace(const QStringList& dates) const {
        QStringList elements;
        for (const QString& date : dates) {
            elements << AlarmElement(MakeAlarm(date, "08:00:00"));
        }
        WriteFile(path + ".other", AlarmFileBytes(elements));
        ASSERT_TRUE(QFile::remove(path) && QFile::rename(path + ".other", path));
    }
    QStringList Dates() const {
        QStringList dates;
        const auto file = ReadAlarmFile(path);
        for (int i = 0; i < file->Items->GetCount(); ++i) {
            dates << file->Items->GetItem(i)->Date;
        }
        return dates;
    }
    QStringList FolderEntries() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    // Must stay declared after dir: members are built in declaration order and this initialiser
    // calls dir.filePath.
    const QString path = dir.filePath("AlarmData.xml");
};

TEST_F(AlarmFileChangeTest, AFileReplacedDuringTheChangeIsReadAgainAndBothChangesSurvive) {
    int runs = 0;
    const auto file = ChangeAlarmFile(path, [&](lum::TItems<TAlarmData>& items) {
        // Only the first run swaps the file, so a rerun against the file read again sees two
        // alarms and adds a third, and runs ends at 2.
        if (++runs == 1) {
            // Another tool saves meanwhile, through a rename.
            WriteFile(path + ".other",
                      AlarmFileBytes({AlarmElement(MakeAlarm("2027/1/1", "08:00:00")),
                                      AlarmElement(MakeAlarm("2027/3/3", "10:00:00"))}));
            QFile::remove(path);
            QFile::rename(path + ".other", path);
        }
        AddOne(items);
    });
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(ReadAlarmFile(path)->Items->GetCount(), 3);
    // The other tool's 2027/3/3 alarm still sits second, so the write was based on the replaced
    // file and not on the first read.
    EXPECT_EQ(ReadAlarmFile(path)->Items->GetItem(1)->Date, "2027/3/3");
    EXPECT_EQ(file.File->Items->GetCount(), 3);  // what was written is what the caller gets
}

TEST_F(AlarmFileChangeTest, AChangeThatThrowsOrChangesNothingWritesNothing) {
    const QByteArray before = ReadFile(path);
    EXPECT_THROW(ChangeAlarmFile(path,
                                 [](lum::TItems<TAlarmData>& items) {
                                     AddOne(items);
                                     // Thrown after AddOne, so the in-memory list already differs
                                     // from the file; none of it may reach the disk.
                                     throw Exception("没有第 9 行");
                                 }),
                 Exception);
    ChangeAlarmFile(path, [](lum::TItems<TAlarmData>&) {});
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(AlarmFileChangeTest, AFileThatDoesNotReadIsNeverOverwritten) {
    // Truncated XML: the read fails, and ChangeAlarmFile must throw rather than overwrite the
    // unreadable bytes.
    const QByteArray broken = "<Root><闹铃列表><闹铃><开启>true";
    WriteFile(path, broken);
    EXPECT_THROW(ChangeAlarmFile(path, AddOne), Exception);
    EXPECT_EQ(ReadFile(path), broken);
}

TEST_F(AlarmFileChangeTest, ALockLeftByADeadWriterIsTakenOver) {
    // QLockFile's own format: process id, program name, host name.
    WriteFile(AlarmFileLockPath(path), "999999999\nchengchuan-timer\n" +
                                           QSysInfo::machineHostName().toUtf8() + "\n");
    // The lock file names this host and a process id that is not running, which QLockFile can
    // treat as stale, so the change goes ahead instead of waiting.
    ChangeAlarmFile(path, AddOne);
    EXPECT_EQ(ReadAlarmFile(path)->Items->GetCount(), 2);
    EXPECT_FALSE(QFile::exists(AlarmFileLockPath(path)));
}

TEST_F(AlarmFileChangeTest, ASaveKeepsTheFilesPermissions) {
    // Each set must come back unchanged, including the one that is read-only for everyone and the
    // two that give others no access.
    const QFileDevice::Permissions cases[] = {
        QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther,
        QFile::ReadOwner | QFile::WriteOwner,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup,
    };
    for (const QFileDevice::Permissions permissions : cases) {
        SCOPED_TRACE(int(permissions));
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
        ChangeAlarmFile(path, AddOne);  // the folder is writable: the file is replaced
        // Owner, group and others; Qt's "user" bits depend on who runs the test.
        EXPECT_EQ(QFile::permissions(path) & 0x7077, permissions & 0x7077);
    }
}

}  // namespace
