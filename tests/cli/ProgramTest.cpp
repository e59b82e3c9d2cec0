// The real program's command line, run as a separate process with no display at all: a copy
// of the program in a folder of its own keeps its AlarmData.xml beside it. The platform is
// set to xcb with DISPLAY unset, so any GUI object the verbs created would end the run.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "AlarmFixtures.h"

namespace {

using testsupport::AlarmElement;
using testsupport::AlarmFileBytes;
using testsupport::MakeAlarm;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The result of one run of the program. Status is the exit code after a normal exit and -1 after a
// crash or kill, so a crashed run never matches an expected 0, 1 or 2.
struct TRun {
    int Status = -1;
    QString Out;
    QString Err;
};

class ProgramCommandLine : public ::testing::Test {
protected:
    // Runs once for the whole suite. Every test shares the one copied program and the one
    // temporary folder, which lives until TearDownTestSuite deletes it. The "home" folder is made
    // here because Run points HOME at it.
    static void SetUpTestSuite() {
        Folder = new QTemporaryDir;
        ASSERT_TRUE(Folder->isValid());
        Program = Folder->filePath("chengchuan-timer");
        ASSERT_TRUE(QFile::copy(QStringLiteral(CHENGCHUAN_TIMER_PATH), Program));
        QDir().mkpath(Folder->filePath("home"));
    }
    static void TearDownTestSuite() { delete Folder; }

    // Each test starts with no alarm file; a test that needs alarms writes the file itself.
    void SetUp() override { QFile::remove(AlarmFile()); }

    static QString AlarmFile() { return Folder->filePath("AlarmData.xml"); }

    // Starts the copy as its own process and waits up to 30 seconds. A timeout counts as a test
    // failure, but whatever output and status the process has by then is still returned.
    static TRun Run(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"}) {
            environment.remove(name);
        }
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("HOME", Folder->filePath("home"));
        // The C locale fixes the date text, with yyyy/M/d as the short format. For example, --date
        // 2030-05-06 is listed as 2030/5/6.
        environment.insert("LC_ALL", "C");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(Program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << arguments.join(' ').toStdString();
        TRun run;
        run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.Out = QString::fromUtf8(process.readAllStandardOutput());
        run.Err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    static QTemporaryDir* Folder;
    static QString Program;
};

QTemporaryDir* ProgramCommandLine::Folder = nullptr;
QString ProgramCommandLine::Program;

// Two alarms are written first, and every case must leave the file's bytes as they were, failed
// ones included. Usage errors end with status 2, while removing alarm 3 when only two exist ends
// with 1.
TEST_F(ProgramCommandLine, EachVerbAndItsErrors) {
    WriteFile(AlarmFile(), AlarmFileBytes({AlarmElement(MakeAlarm("2027/1/2", "08:00:00")),
                                           AlarmElement(MakeAlarm("2027/1/3", "09:00:00"))}));
    const QByteArray before = ReadFile(AlarmFile());
    const struct {
        QStringList Arguments;
        int Status;
        const char* Out;  // printed on standard output (a part of it)
        const char* Err;  // printed on standard error (a part of it)
    } cases[] = {
        {{"--version"}, 0, "澄川定时器 V2.1.0\n", ""},
        {{"--help"}, 0, "--add", ""},
        {{"--list"}, 0, "1\t是\t2027/1/2\t08:00:00\t是\t无\t否\t\t\t不重复\t\n2\t是\t2027/1/3", ""},
        {{"--frobnicate"}, 2, "", "未知选项“--frobnicate”"},
        {{"--remove"}, 2, "", "选项 --remove 缺少值"},
        {{"--remove", "3"}, 1, "", "没有第 3 条定时"},
        {{"--enable", "0"}, 2, "", "--enable 的序号“0”无效"},
        {{"--add", "--date", "2026-02-30", "--time", "8:00"}, 2, "", "日期“2026-02-30”无效"},
        {{"--add", "--in", "5m", "--action", "shutdown"}, 2, "", "未知动作“shutdown”"},
        {{"--add", "--in", "soon"}, 2, "", "时长“soon”无效"},
        {{"--add", "--in", "5m", "--sound", "/无/x.wav"}, 2, "", "声音文件“/无/x.wav”不存在"},
        {{"--show", "--list"}, 2, "", "--show 只能单独使用"},
    };
    for (const auto& c : cases) {
        const std::string label = c.Arguments.join(' ').toStdString();
        const TRun run = Run(c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << label << "\n" << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(QString::fromUtf8(c.Out)))
            << label << ": " << run.Out.toStdString();
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Err)))
            << label << ": " << run.Err.toStdString();
        // Standard error must be empty exactly when the status is 0. The empty Err patterns above
        // are contained in any text, so this line is the only check of a successful run's error
        // output.
        EXPECT_EQ(c.Status == 0, run.Err.isEmpty()) << label << ": " << run.Err.toStdString();
        EXPECT_EQ(ReadFile(AlarmFile()), before) << label << " changed the file";
    }
}

TEST_F(ProgramCommandLine, AddListDisableRemoveRoundTrip) {
    // The four bytes only have to exist for the --sound check to pass. A missing sound file is
    // refused with status 2, as the error cases show.
    const QString sound = Folder->filePath("铃声.ogg");
    WriteFile(sound, "OggS");
    TRun run = Run({"--add", "--date", "2030-05-06", "--time", "07:08:09", "--hint", "起床",
                    "--action", "file", "--path", "/usr/bin/true", "--keep", "--sound", sound,
                    "--repeat", "daily"});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // An add prints the number of the new alarm, counted from 1, so the second add prints "2".
    EXPECT_EQ(run.Out, "1\n");
    // Nothing runs for the test's alarm file.
    EXPECT_TRUE(run.Err.contains(QStringLiteral("没有在运行"))) << run.Err.toStdString();
    run = Run({"--add", "--date", "2030-05-07", "--time", "7:00", "--disabled"});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "2\n");

    // The --keep alarm shows 否 in the fifth column, where the second alarm shows 是. Its time
    // 07:08:09 stays as given, while the second alarm's 7:00 is listed as 07:00:00.
    const QString firstLine =
        "1\t是\t2030/5/6\t07:08:09\t否\t文件\t是\t/usr/bin/true\t起床\t每天\t" + sound;
    EXPECT_EQ(Run({"--list"}).Out,
              firstLine + "\n2\t否\t2030/5/7\t07:00:00\t是\t无\t否\t\t\t不重复\t\n");
    EXPECT_EQ(Run({"--disable", "1"}).Status, 0);
    EXPECT_EQ(Run({"--enable", "2"}).Status, 0);
    // Alarm 1 was disabled and then removed, so the former alarm 2 is now listed as 1 and is
    // enabled by the --enable 2 step.
    EXPECT_EQ(Run({"--remove", "1"}).Status, 0);
    EXPECT_EQ(Run({"--list"}).Out, "1\t是\t2030/5/7\t07:00:00\t是\t无\t否\t\t\t不重复\t\n");
}

}  // namespace
