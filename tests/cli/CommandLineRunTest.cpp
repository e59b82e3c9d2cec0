// The verbs on a real alarm file in a folder of the test's own: what --list prints, what
// --add, --remove, --enable and --disable leave in the file, and that a refused change
// leaves the file byte for byte as it was.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "AlarmFixtures.h"
#include "alarm/AlarmFileChange.h"
#include "app/CommandLine.h"

namespace {

using testsupport::AlarmElement;
using testsupport::AlarmFileBytes;
using testsupport::MakeAlarm;
using testsupport::ReadFile;
using testsupport::WriteFile;

// A fixed noon on a Thursday, so "passed" and "next occurrence" below have a known answer.
const QDateTime Now(QDate(2026, 12, 31), QTime(12, 0, 0));

// Each test gets its own temporary folder. SetUp only names the file; it exists once a test writes
// it or a verb creates it.
class CommandLineRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FFolder.isValid());
        FFileName = FFolder.filePath("AlarmData.xml");
    }

    // Three alarms: one of each kind the list view shows differently.
    void WriteThreeAlarms() {
        // The second alarm has a file action, a path and a reminder text with a tab in it; --list
        // prints that tab as a space, so the tab-separated columns stay intact.
        TAlarmData backup =
            MakeAlarm("2027/1/3", "09:30:00", actOpenFile, false, true, "备份\t完成");
        backup.Path = "/home/u/backup.sh";
        WriteFile(FFileName, AlarmFileBytes({
                                 AlarmElement(MakeAlarm("2027/1/2", "08:00:00")),
                                 AlarmElement(backup),
                                 AlarmElement(MakeAlarm("2027/1/4", "22:15:05", actPowerOff)),
                             }));
    }

    // Parses and runs one command line, capturing standard output and error in FOut and FErr,
    // which are cleared on each call. A parse error throws out of Run rather than becoming a
    // status. programRunning is passed through empty unless a test gives one.
    int Run(const QStringList& arguments, std::function<bool()> programRunning = {}) {
        FOut.clear();
        FErr.clear();
        QTextStream out(&FOut);
        QTextStream err(&FErr);
        const int status = RunCommandLine(ParseCommandLine(arguments),
                                          {FFileName, Now, out, err, std::move(programRunning)});
        // Flushed so that the strings hold all written text before they are read.
        out.flush();
        err.flush();
        return status;
    }

    // Runs --list and returns its non-empty lines; a status other than clsOk is recorded as a
    // failure.
    QStringList ListLines() {
        EXPECT_EQ(Run({"--list"}), clsOk) << FErr.toStdString();
        return FOut.split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir FFolder;
    QString FFileName;
    QString FOut;
    QString FErr;
};

// Each line has eleven tab-separated fields, ending in an empty sound field. The action shows as a
// word (无, 文件, 关机), and only the file alarm shows a path and text.
TEST_F(CommandLineRun, ListPrintsTheListViewColumnsThenPathTextRepeatAndSound) {
    WriteThreeAlarms();
    EXPECT_EQ(ListLines(),
              QStringList({
                  "1\t是\t2027/1/2\t08:00:00\t是\t无\t否\t\t\t不重复\t",
                  "2\t是\t2027/1/3\t09:30:00\t否\t文件\t是\t/home/u/backup.sh\t备份 完成\t不重复\t",
                  "3\t是\t2027/1/4\t22:15:05\t是\t关机\t否\t\t\t不重复\t",
              }));
}

// A file that does not exist lists as nothing, with no error.
TEST_F(CommandLineRun, ListOfAMissingFileIsEmpty) {
    EXPECT_TRUE(ListLines().isEmpty());
}

// --add prints the new row number, 4 after three alarms. The stored alarm must equal one built
// field by field: the date written as yyyy/M/d, "7:45" as "07:45:00", and "url" as actOpenAddress.
TEST_F(CommandLineRun, AddAppendsAndPrintsTheRow) {
    WriteThreeAlarms();
    EXPECT_EQ(Run({"--add", "--date", "2027-02-01", "--time", "7:45", "--action", "url", "--path",
                   "https://example.org/", "--hint", "开会"}),
              clsOk)
        << FErr.toStdString();
    EXPECT_EQ(FOut, "4\n");
    EXPECT_TRUE(FErr.isEmpty());

    const std::unique_ptr<TAlarmDataFile> file = ReadAlarmFile(FFileName);
    ASSERT_EQ(file->Items->GetCount(), 4);
    TAlarmData expected;
    expected.Enabled = true;
    expected.Date = "2027/2/1";
    expected.Time = "07:45:00";
    expected.AutoRemove = true;
    expected.Action = actOpenAddress;
    expected.Type = 0;
    expected.Interval = "0:0";
    expected.Path = "https://example.org/";
    expected.EnabledHint = true;
    expected.HintText = "开会";
    EXPECT_EQ(*file->Items->GetItem(3), expected);
}

// Each kind of repeat goes into the file as its Type and Interval and comes out of --list in
// words; one whose moment has passed starts at its next occurrence (the clock: 2026/12/31
// 12:00, a Thursday).
TEST_F(CommandLineRun, AddWithARepeatRoundTripsEveryKind) {
    const struct {
        const char* Repeat;
        const char* Date;
        const char* Time;
        short Type;
        const char* Interval;
        const char* Stored;  // date and time
        const char* Words;
    } cases[] = {
        {"every:45m", "2026-12-31", "11:00", 1, "0:45", "2026/12/31 12:30:00", "每隔 45 分钟"},
        {"every:1h30m", "2027-01-05", "08:00", 1, "1:30", "2027/1/5 08:00:00", "每隔 1 小时 30 分钟"},
        {"daily", "2026-12-31", "08:00", 2, "0:0", "2027/1/1 08:00:00", "每天"},
        {"weekdays", "2026-12-31", "13:00", 3, "1,2,3,4,5", "2026/12/31 13:00:00", "每周一至五"},
        {"weekly:6,7", "2026-12-31", "13:00", 3, "6,7", "2027/1/2 13:00:00", "每周六、日"},
        {"monthly", "2026-10-31", "09:00", 4, "0:0", "2027/1/31 09:00:00", "每月 31 日"},
        {"yearly", "2027-03-01", "09:00", 5, "0:0", "2027/3/1 09:00:00", "每年 3 月 1 日"},
    };
    // Traced from noon: every:45m from 11:00 goes to 11:45, which has passed, then to 12:30. Daily
    // 08:00 has passed, so 2027/1/1. Weekdays 13:00 is still ahead today. weekly:6,7 goes to
    // Saturday 2027/1/2. Monthly on the 31st gives 2026/12/31 09:00, which has passed, so
    // 2027/1/31. A future date is kept as given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Repeat);
        // The file is removed before each case, so the added alarm is item 0 and --list has one
        // line.
        ASSERT_TRUE(QFile::remove(FFileName) || !QFile::exists(FFileName));
        ASSERT_EQ(Run({"--add", "--date", c.Date, "--time", c.Time, "--repeat", c.Repeat}), clsOk)
            << FErr.toStdString();
        EXPECT_TRUE(FErr.isEmpty()) << FErr.toStdString();
        const TAlarmData alarm = *ReadAlarmFile(FFileName)->Items->GetItem(0);
        EXPECT_EQ(alarm.Type, c.Type);
        EXPECT_EQ(alarm.Interval, c.Interval);
        EXPECT_EQ(alarm.Date + ' ' + alarm.Time, c.Stored);
        EXPECT_TRUE(alarm.Enabled);
        const QStringList lines = ListLines();
        ASSERT_EQ(lines.size(), 1);
        // The rule comes after the reminder text, before the sound file.
        const QStringList fields = lines[0].split(u'\t');
        // Field 9 holds the repeat in words.
        ASSERT_EQ(fields.size(), 11);
        EXPECT_EQ(fields[9], c.Words);
    }
}

// A past moment is stored anyway and its row printed; the warning names the moment in its stored
// form.
TEST_F(CommandLineRun, AddInThePastWarnsButKeepsTheAlarm) {
    EXPECT_EQ(Run({"--add", "--date", "2026-12-31", "--time", "11:59:59"}), clsOk);
    EXPECT_EQ(FOut, "1\n");
    EXPECT_TRUE(FErr.contains("2026/12/31 11:59:59 已经过去")) << FErr.toStdString();
    EXPECT_EQ(ReadAlarmFile(FFileName)->Items->GetCount(), 1);
}

// An alarm that waits for the program to start says so; one that runs, is off or has passed
// does not (the last has its own note).
TEST_F(CommandLineRun, AddTellsWhenNoProgramWillCarryTheAlarmOut) {
    // The note appears only when the program is not running and the alarm is enabled and still
    // ahead.
    const QString note = "澄川定时器 没有在运行，这条定时要等程序启动后才会执行。";
    const struct {
        QStringList Arguments;
        bool Running;
        bool Noted;
    } cases[] = {
        {{"--add", "--in", "5m"}, false, true},
        {{"--add", "--in", "5m"}, true, false},
        {{"--add", "--in", "5m", "--disabled"}, false, false},
        {{"--add", "--date", "2026-12-31", "--time", "11:59:59"}, false, false},
    };
    for (const auto& c : cases) {
        const std::string label = c.Arguments.join(' ').toStdString();
        // The callback tells RunCommandLine whether the timer program is running.
        EXPECT_EQ(Run(c.Arguments, [&c] { return c.Running; }), clsOk) << label;
        EXPECT_EQ(FErr.contains(note), c.Noted) << label << ": " << FErr.toStdString();
    }
}

TEST_F(CommandLineRun, RowVerbsChangeTheRowTheListShows) {
    const struct {
        QStringList Arguments;
        const char* Printed;
        QStringList Rows;  // the list's first five columns afterwards
    } cases[] = {
        {{"--remove", "2"},
         "已删除第 2 条定时（2027/1/3 09:30:00）",
         {"1\t是\t2027/1/2\t08:00:00\t是", "2\t是\t2027/1/4\t22:15:05\t是"}},
        {{"--disable", "3"},
         "已关闭第 3 条定时（2027/1/4 22:15:05）",
         {"1\t是\t2027/1/2\t08:00:00\t是", "2\t是\t2027/1/3\t09:30:00\t否",
          "3\t否\t2027/1/4\t22:15:05\t是"}},
        {{"--enable", "1"},
         "已开启第 1 条定时（2027/1/2 08:00:00）",
         {"1\t是\t2027/1/2\t08:00:00\t是", "2\t是\t2027/1/3\t09:30:00\t否",
          "3\t是\t2027/1/4\t22:15:05\t是"}},
    };
    // The three alarms are rewritten for each case, so no case sees another's change. Removing row
    // 2 renumbers the row after it.
    for (const auto& c : cases) {
        WriteThreeAlarms();
        const std::string label = c.Arguments.join(' ').toStdString();
        ASSERT_EQ(Run(c.Arguments), clsOk) << label << ": " << FErr.toStdString();
        EXPECT_EQ(FOut.trimmed(), QString::fromUtf8(c.Printed)) << label;
        QStringList rows;
        for (const QString& line : ListLines()) {
            // Only the first five columns are compared: the row number, the enabled flag, the
            // date, the time and one more yes/no column.
            rows << line.section('\t', 0, 4);
        }
        EXPECT_EQ(rows, c.Rows) << label;
    }
}

// Disabling and then enabling the same row gives back every field as before, so the pair changes
// only Enabled.
TEST_F(CommandLineRun, EnableAfterDisableRestoresTheAlarm) {
    WriteThreeAlarms();
    const auto alarms = [&] {
        std::vector<TAlarmData> result;
        const std::unique_ptr<TAlarmDataFile> file = ReadAlarmFile(FFileName);
        for (int i = 0; i < file->Items->GetCount(); ++i) {
            result.push_back(*file->Items->GetItem(i));
        }
        return result;
    };
    const std::vector<TAlarmData> before = alarms();
    ASSERT_EQ(Run({"--disable", "2"}), clsOk);
    EXPECT_FALSE(alarms()[1].Enabled);
    ASSERT_EQ(Run({"--enable", "2"}), clsOk);
    EXPECT_EQ(alarms(), before);
}

TEST_F(CommandLineRun, ARowThatDoesNotExistLeavesTheFileByteForByte) {
    WriteThreeAlarms();
    const QByteArray before = ReadFile(FFileName);
    // Each row verb fails on row 4 of 3 with clsFailed. The message names the file and the count,
    // and the file bytes are unchanged.
    for (const QString verb : {"--remove", "--enable", "--disable"}) {
        EXPECT_EQ(Run({verb, "4"}), clsFailed) << verb.toStdString();
        EXPECT_TRUE(FOut.isEmpty());
        EXPECT_TRUE(FErr.contains("没有第 4 条定时")) << FErr.toStdString();
        EXPECT_TRUE(FErr.contains(FFileName)) << FErr.toStdString();
        EXPECT_TRUE(FErr.contains("共有 3 条")) << FErr.toStdString();
        EXPECT_EQ(ReadFile(FFileName), before) << verb.toStdString();
    }
}

TEST_F(CommandLineRun, AFileThatDoesNotReadIsReportedAndKept) {
    // An XML file cut off mid-element.
    const QByteArray broken = "<?xml version=\"1.0\"?><Root><闹铃列表><闹铃>";
    WriteFile(FFileName, broken);
    const QStringList verbs[] = {
        {"--list"}, {"--add", "--in", "5m"}, {"--remove", "1"}, {"--disable", "1"}};
    // Every verb, --add included, fails on it, reports the file under the program's prefix and
    // leaves the file as it was.
    for (const QStringList& arguments : verbs) {
        const std::string label = arguments.join(' ').toStdString();
        EXPECT_EQ(Run(arguments), clsFailed) << label;
        EXPECT_TRUE(FOut.isEmpty()) << label;
        EXPECT_TRUE(FErr.startsWith("chengchuan-timer：")) << FErr.toStdString();
        EXPECT_TRUE(FErr.contains("AlarmData.xml")) << FErr.toStdString();
        EXPECT_EQ(ReadFile(FFileName), broken) << label;
    }
}

TEST_F(CommandLineRun, BadMomentIsAUsageErrorAndTouchesNoFile) {
    // A bad date gives clsBadUsage, not clsFailed, and no file is created.
    EXPECT_EQ(Run({"--add", "--date", "2026-02-30", "--time", "8:00"}), clsBadUsage);
    EXPECT_TRUE(FErr.contains("日期“2026-02-30”无效")) << FErr.toStdString();
    EXPECT_FALSE(QFile::exists(FFileName));
}

TEST_F(CommandLineRun, VersionAndHelp) {
    EXPECT_EQ(Run({"--version"}), clsOk);
    // The exact version line, ending in a newline.
    EXPECT_EQ(FOut, "澄川定时器 V2.1.0\n");
    EXPECT_EQ(Run({"--help"}), clsOk);
    // The help text must mention every option.
    for (const char* word :
         {"--list", "--add", "--remove", "--enable", "--disable", "--date", "--time", "--in",
          "--action", "--path", "--hint", "--sound", "--repeat", "--keep", "--disabled", "--show",
          "--version"}) {
        EXPECT_TRUE(FOut.contains(word)) << word;
    }
}

}  // namespace
