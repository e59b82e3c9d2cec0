/*
 * Exercises lum's message boxes, modal forms, shutdown, shell open, run-at-login entries,
 * application path and log writing. Most tests install FakeBackend through ScopedFakeBackend and
 * check what was asked of it. The others install the real DesktopBackend through
 * ScopedDesktopBackend and drive real Qt boxes, autostart files, child processes and URL handlers.
 * RunAtLoginTest points XDG_CONFIG_HOME at a temporary folder so every entry lands there. Real
 * boxes are driven by WhenBoxShows, which must be queued before the call that opens the box,
 * because that call does not return until the box is closed.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AlarmFixtures.h"
#include "FakeBackend.h"
#include "lum/Lumbase.h"
#include "platform/DateTimeText.h"
#include "platform/DesktopBackend.h"
#include "platform/linux/DesktopEntryExec.h"

using namespace testsupport;

namespace {

// Installs the real desktop backend for one test, whatever the test binary had installed.
// Its boxes' key guard reads a clock on which every reading is a second after the last, so
// the keys these tests press never fall in a box's first second (ReminderBoxTest has those).
class ScopedDesktopBackend final {
public:
    // Keeps what InstallBackend returns so the destructor can put it back. The captured clock
    // starts at 0 and grows by 1000 on each call, so readings go 1000, 2000, 3000 and so on.
    ScopedDesktopBackend()
        : previous_(platform::InstallBackend(std::make_unique<platform::DesktopBackend>(
              [clock = qint64(0)]() mutable { return clock += 1000; }))) {}
    // Reinstalling the kept backend means later tests in the binary see the backend they started
    // with.
    ~ScopedDesktopBackend() { platform::InstallBackend(std::move(previous_)); }

private:
    std::unique_ptr<platform::SystemBackend> previous_;
};

// A box with no owner given takes the form set by SetMainForm, and an explicit owner replaces it.
// Boxes are recorded in call order whatever their kind, which is why the hint and error boxes sit
// at indexes 2 and 3.
TEST(MessageBoxes, EachBoxAsksTheBackendWithItsKindAndOwner) {
    ScopedFakeBackend fake;
    QWidget mainForm;
    lum::SetMainForm(&mainForm);
    QWidget other;
    // Answers are handed out in order: the ask box reads true and the warn box false. The results
    // of the hint and error boxes are not checked.
    fake->Answers = {true, false};
    EXPECT_TRUE(lum::AskBox("问", "询问"));
    EXPECT_FALSE(lum::WarnBox("警告", "", &other));
    lum::HintBox("提示", "标题");
    lum::ErrorBox("错误", "标题");
    ASSERT_EQ(fake->Boxes.size(), 4u);
    EXPECT_EQ(fake->Boxes[0].Kind, platform::BoxKind::Ask);
    EXPECT_EQ(fake->Boxes[0].Owner, &mainForm);
    EXPECT_EQ(fake->Boxes[0].Text, "问");
    EXPECT_EQ(fake->Boxes[0].Caption, "询问");
    EXPECT_EQ(fake->Boxes[1].Kind, platform::BoxKind::Warn);
    EXPECT_EQ(fake->Boxes[1].Owner, &other);
    EXPECT_EQ(fake->Boxes[2].Kind, platform::BoxKind::Hint);
    EXPECT_EQ(fake->Boxes[3].Kind, platform::BoxKind::Error);
    // Cleared before mainForm leaves scope, so the global no longer points at this stack widget
    // once the test ends.
    lum::SetMainForm(nullptr);
}

// Drives the real box that the next call opens: `act` gets it once it is shown.
void WhenBoxShows(std::function<void(QMessageBox*)> act) {
    // A zero-delay shot runs only once an event loop turns, here the modal loop of the box the
    // next call opens. Polling activeModalWidget every 20 ms for up to 5 s catches the box once it
    // is shown.
    QTimer::singleShot(0, [act] {
        QMessageBox* box = nullptr;
        QElapsedTimer waited;
        waited.start();
        while (!(box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) &&
               waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // ASSERT inside the lambda returns only from the lambda, so act is skipped when no box
        // appeared.
        ASSERT_NE(box, nullptr);
        act(box);
    });
}

// Only a click on Ok answers true. Cancel is the default button, so Return gives false, as do
// Escape and closing the window.
TEST(RealMessageBoxes, OnlyOkAnswersTrue) {
    ScopedDesktopBackend desktop;
    struct Case {
        const char* Name;
        std::function<void(QMessageBox*)> Act;
        bool Expected;
    };
    const Case cases[] = {
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
        {"EnterOnTheDefault", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
         false},
        {"CloseButton", [](QMessageBox* box) { box->close(); }, false},
        {"ClickOk",
         [](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); },
         true},
    };
    // Two shots are queued for each case: the first checks how the box looks and the second
    // performs the case's action. Both are queued before AskBox so they find its box.
    for (const Case& c : cases) {
        WhenBoxShows([](QMessageBox* box) {
            EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
            EXPECT_EQ(box->icon(), QMessageBox::Information);
            EXPECT_EQ(box->windowTitle(), "");
            EXPECT_EQ(box->text(), "内容");
        });
        WhenBoxShows(c.Act);
        // The case name labels a failure, since all four cases share this one line.
        EXPECT_EQ(lum::AskBox("内容", ""), c.Expected) << c.Name;
    }
}

// A warn box answered with Ok reads true. The error box offers no Cancel button, only Ok.
TEST(RealMessageBoxes, WarnAndErrorBoxesShowTheirIcons) {
    ScopedDesktopBackend desktop;
    WhenBoxShows([](QMessageBox* box) {
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_TRUE(lum::WarnBox("小心", "警告"));
    WhenBoxShows([](QMessageBox* box) {
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->button(QMessageBox::Cancel), nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    lum::ErrorBox("出错了", "错误");
}

// The QPointer becomes null when the dialog is deleted, so isNull shows that FormShowModal
// destroyed it. The accept shot takes the dialog as context, so it is dropped if the dialog is
// already gone.
TEST(FormShowModal, DestroysTheDialogAfterItCloses) {
    QPointer<QDialog> dialog = new QDialog;
    QTimer::singleShot(0, dialog.data(), &QDialog::accept);
    lum::FormShowModal(dialog.data());
    EXPECT_TRUE(dialog.isNull());
}

// Each flag set maps to one power action plus the force flag. For example, EWX_REBOOT |
// EWX_POWEROFF yields a power-off, and EWX_SHUTDOWN on its own yields an unforced power-off.
TEST(Shutdown, ExitFlagsBecomeOneActionAndTheForceFlag) {
    using platform::PowerAction;
    struct Case {
        unsigned int Flags;
        FakeBackend::Power Expected;
    };
    const Case cases[] = {
        {lum::EWX_POWEROFF | lum::EWX_FORCE, {PowerAction::PowerOff, true}},
        {lum::EWX_REBOOT | lum::EWX_FORCE, {PowerAction::Restart, true}},
        {lum::EWX_LOGOFF | lum::EWX_FORCE, {PowerAction::LogOff, true}},
        {lum::EWX_LOGOFF, {PowerAction::LogOff, false}},
        {lum::EWX_SHUTDOWN, {PowerAction::PowerOff, false}},
        {lum::EWX_REBOOT, {PowerAction::Restart, false}},
        // Power-off outranks restart, as in ExitWindowsEx.
        {lum::EWX_REBOOT | lum::EWX_POWEROFF, {PowerAction::PowerOff, false}},
    };
    for (const Case& c : cases) {
        // A fresh fake for each case, so PowerRequests holds exactly this case's single request.
        ScopedFakeBackend fake;
        EXPECT_TRUE(lum::Shutdown(c.Flags));
        EXPECT_EQ(fake->PowerRequests, std::vector<FakeBackend::Power>{c.Expected}) << c.Flags;
    }
}

// A refused power request makes Shutdown return false. The reason text is not checked here.
TEST(Shutdown, ARefusalReadsFalse) {
    ScopedFakeBackend fake;
    fake->PowerResult = {false, "Access denied"};
    EXPECT_FALSE(lum::Shutdown(lum::EWX_POWEROFF | lum::EWX_FORCE));
}

// A success reads above 32 and a failure reads 32 or below. The failed call is still recorded,
// which makes two opens.
TEST(ShellOpen, TheTargetsResultInTheShellsConvention) {
    ScopedFakeBackend fake;
    EXPECT_GT(lum::ShellOpen("目标", "参数", "目录"), 32);
    fake->OpenResult = {false, "找不到“目标”"};
    EXPECT_LE(lum::ShellOpen("目标", "", ""), 32);
    ASSERT_EQ(fake->Opens.size(), 2u);
    EXPECT_EQ(fake->Opens[0].File, "目标");
    EXPECT_EQ(fake->Opens[0].Parameters, "参数");
    EXPECT_EQ(fake->Opens[0].Directory, "目录");
}

// Members are built in order: config, then the saved variable, then the desktop backend. They are
// destroyed in reverse, so the backend goes before the temporary folder is deleted. SetUp runs
// after all three exist.
class RunAtLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never the machine's real autostart folder.
        ASSERT_TRUE(config.isValid());
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        // The autostart folder is expected under this variable, as EntryFile's config/autostart
        // path shows.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", savedConfigHome); }

    // The file is named after the entry name plus .desktop; test
    // TheEntryCarriesTheProgramsIconAndAnEscapedName shows how a slash in the name is replaced.
    QString EntryFile() const { return config.filePath("autostart/澄川定时器.desktop"); }

    QTemporaryDir config;
    QByteArray savedConfigHome;
    ScopedDesktopBackend desktop;
};

// GetOnBootRun is true only when the stored Exec reads back to exactly the given command. Writing
// twice keeps the last command, and switching off removes the file.
TEST_F(RunAtLoginTest, WriteCompareAndDelete) {
    const QString name = "澄川定时器";
    const QString command = "\"/opt/澄川 定时器/chengchuan-timer\" 1";
    EXPECT_FALSE(lum::GetOnBootRun(name, command));
    lum::SetOnBootRun(name, "/old/path 1", true);
    lum::SetOnBootRun(name, command, true);  // overwrites
    EXPECT_TRUE(lum::GetOnBootRun(name, command));
    const QString entry = QString::fromUtf8(ReadFile(EntryFile()));
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nExec=" + command + "\n")) << entry.toStdString();
    // Near misses all read false: upper case, one trailing blank, and the command with its quotes
    // removed.
    for (const QString& near : {command.toUpper(), command + " ", QString(command).remove('"')}) {
        EXPECT_FALSE(lum::GetOnBootRun(name, near)) << near.toStdString();
    }
    lum::SetOnBootRun(name, command, false);
    EXPECT_FALSE(QFile::exists(EntryFile()));
    EXPECT_FALSE(lum::GetOnBootRun(name, command));
    lum::SetOnBootRun(name, command, false);  // deleting a missing entry is no error
}

// Each command as the Exec line must hold it, and read back to the letter.
TEST_F(RunAtLoginTest, CommandsRoundTripThroughTheDesktopEntryRules) {
    struct Case {
        const char* Command;
        const char* Exec;
    };
    // A leading blank and a trailing blank become \s, and inner blanks stay as they are; for
    // example, "  /opt/timer 1  " becomes "\s /opt/timer 1 \s". A % is doubled. Tab, CR and LF
    // become \t, \r and \n. An unclosed quote is written as it stands, and an empty command stays
    // empty.
    const Case cases[] = {
        {R"("/opt/澄川 定时器/chengchuan-timer" 1)", R"("/opt/澄川 定时器/chengchuan-timer" 1)"},
        {" /opt/timer 1", R"(\s/opt/timer 1)"},
        {"/opt/timer 1 ", R"(/opt/timer 1\s)"},
        {"  /opt/timer 1  ", R"(\s /opt/timer 1 \s)"},
        {"/opt/100%/timer %f 1", "/opt/100%%/timer %%f 1"},
        // Inside quotes \ ` $ take a backslash, which the string rules then double.
        {R"("/opt/a\b/$HOME/`x`" 1)", R"("/opt/a\\\\b/\\$HOME/\\`x\\`" 1)"},
        // Outside quotes every reserved character does.
        {"/opt/a;b&c|d 'e' 1", R"(/opt/a\\;b\\&c\\|d \\'e\\' 1)"},
        {R"(/opt/a\b 1)", R"(/opt/a\\\\b 1)"},
        {"/opt/timer\t1\r\nx", R"(/opt/timer\t1\r\nx)"},
        {R"("/opt/unclosed quote 1)", R"("/opt/unclosed quote 1)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QString command = QString::fromUtf8(c.Command);
        lum::SetOnBootRun("澄川定时器", command, true);
        const QString entry = QString::fromUtf8(ReadFile(EntryFile()));
        EXPECT_TRUE(entry.contains("\nExec=" + QString::fromUtf8(c.Exec) + "\n"))
            << c.Command << "\n"
            << entry.toStdString();
        // The escape and unescape pair must give back the exact command, blanks and control
        // characters included.
        EXPECT_EQ(platform::UnescapeExecValue(platform::EscapeExecValue(command)), command);
        EXPECT_TRUE(lum::GetOnBootRun("澄川定时器", command)) << c.Command;
        EXPECT_FALSE(lum::GetOnBootRun("澄川定时器", command + " ")) << c.Command;
        // The trimmed command plus a letter must not match either, so a comparison that trims or
        // stops at a prefix would fail this check.
        EXPECT_FALSE(lum::GetOnBootRun("澄川定时器", command.trimmed() + "x")) << c.Command;
    }
}

// What a desktop session starts: GLib (GNOME's autostart) reads the entry written for each
// command into the program and arguments the command means, and desktop-file-validate finds
// nothing wrong with it. Reserved characters outside the command's quotes keep a backslash,
// which GLib honours but the validator does not accept: the command reads back to the letter
// all the same.
TEST_F(RunAtLoginTest, TheSessionReadsTheProgramAndArgumentsTheCommandMeans) {
    // The interpreter path is fixed, while the validator is looked up on PATH. Either one missing
    // skips the test rather than failing it.
    const QString python = "/usr/bin/python3";
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    // As the launcher does it: the string escapes, the arguments, then the field codes.
    const char* const argvOfExec =
        "import sys\n"
        "from gi.repository import GLib\n"
        "f = GLib.KeyFile()\n"
        "f.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
        "argv = GLib.shell_parse_argv(f.get_string('Desktop Entry', 'Exec'))[1]\n"
        "print('\\x1f'.join(a.replace('%%', '%') for a in argv))\n";
    // The check imports GLib through gi, the same module the reader script needs.
    if (QProcess::execute(python, {"-c", "import gi.repository.GLib"}) != 0 ||
        validator.isEmpty()) {
        GTEST_SKIP() << "needs python3-gi and desktop-file-utils";
    }
    struct Case {
        const char* Command;
        QStringList Argv;
        bool Valid;
    };
    const Case cases[] = {
        {R"("/opt/澄川 定时器/chengchuan-timer" 1)",
         {"/opt/澄川 定时器/chengchuan-timer", "1"},
         true},
        {"/opt/timer 1", {"/opt/timer", "1"}, true},
        {" /opt/timer 1 ", {"/opt/timer", "1"}, true},
        {"/opt/100%/timer 1", {"/opt/100%/timer", "1"}, true},
        {R"("/opt/a\b/$HOME/`x`" 1)", {"/opt/a\\b/$HOME/`x`", "1"}, true},
        {"/opt/a;b&c|d 'e' 1", {"/opt/a;b&c|d", "'e'", "1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        lum::SetOnBootRun("澄川定时器", QString::fromUtf8(c.Command), true);
        QProcess reader;
        // The script prints the arguments joined by the \x1f separator, so an argument with blanks
        // stays one item. print adds a newline, which chopped(1) removes before the split.
        reader.start(python, {"-c", argvOfExec, EntryFile()});
        // ASSERT stops this case on a 30-second timeout rather than comparing empty output.
        ASSERT_TRUE(reader.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).chopped(1).split(u'\x1f'),
                  c.Argv)
            << reader.readAllStandardError().toStdString();
        // Only cases marked Valid go through the validator. Merged channels put its complaints
        // into the failure message.
        if (c.Valid) {
            QProcess validate;
            validate.setProcessChannelMode(QProcess::MergedChannels);
            validate.start(validator, {EntryFile()});
            ASSERT_TRUE(validate.waitForFinished(30000));
            EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
        }
    }
}

// The slash in "x/y" becomes an underscore in the file name, while the Name line keeps it. Blanks
// at the ends of a name stay in the file name but are written as \s in Name.
TEST_F(RunAtLoginTest, TheEntryCarriesTheProgramsIconAndAnEscapedName) {
    lum::SetOnBootRun("x/y", "/opt/timer 1", true);
    EXPECT_TRUE(lum::GetOnBootRun("x/y", "/opt/timer 1"));
    const QString entry = QString::fromUtf8(ReadFile(config.filePath("autostart/x_y.desktop")));
    for (const char* line : {"Type=Application\n", "Name=x/y\n", "Icon=org.chengchuan.Timer\n",
                             "Exec=/opt/timer 1\n"}) {
        EXPECT_TRUE(entry.contains(QString("\n") + line)) << line << entry.toStdString();
    }
    lum::SetOnBootRun(" 前后有空格 ", "/opt/timer 1", true);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(config.filePath("autostart/ 前后有空格 .desktop")))
                    .contains("\nName=\\s前后有空格\\s\n"));
}

// Written by hand or by other tools: blanks around '=', a group after the main one.
TEST_F(RunAtLoginTest, ReadsAnEntryWrittenByOthers) {
    QDir().mkpath(config.filePath("autostart"));
    WriteFile(EntryFile(),
              "[Desktop Entry]\nType=Application\nExec = \"/opt/a b/t\" 1  \n"
              "[Desktop Action x]\nExec=/other\n");
    EXPECT_TRUE(lum::GetOnBootRun("澄川定时器", "\"/opt/a b/t\" 1"));
    WriteFile(EntryFile(), "[Desktop Action x]\nExec=/other\n[Desktop Entry]\nName=x\n");
    EXPECT_FALSE(lum::GetOnBootRun("澄川定时器", "/other"));
}

TEST(ShellOpen, StartsAProgramWithItsParametersAndFolder) {
    ScopedDesktopBackend desktop;
    QTemporaryDir dir;
    const QString script = dir.filePath("record.sh");
    const QString output = dir.filePath("out.txt");
    // The script writes to $0.tmp and then renames the file, so the output appears complete; the
    // wait loop below checks only that it exists.
    WriteFile(script,
              "#!/bin/sh\nprintf '%s|%s|%s' \"$1\" \"$2\" \"$(pwd)\" > \"$0.tmp\"\n"
              "mv \"$0.tmp\" \"" +
                  output.toUtf8() + "\"\n");
    // Owner execute permission lets the script be started as a program by its shebang.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The parameters are split like a shell line: "first \"second arg\"" gives two arguments, the
    // second with its blank kept.
    EXPECT_GT(lum::ShellOpen(script, "first \"second arg\"", QDir::tempPath()), 32);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(output) && waited.elapsed() < 10000) {
        QTest::qWait(20);
    }
    ASSERT_TRUE(QFile::exists(output));
    // The expected folder is canonicalised, so a temp path that passes through a link still
    // matches.
    EXPECT_EQ(QString::fromUtf8(ReadFile(output)),
              "first|second arg|" + QDir(QDir::tempPath()).canonicalPath());
}

// Receives the addresses the desktop would open, so no browser starts.
class UrlRecorder : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // The slot name must match the "open" passed to setUrlHandler, or the desktop services cannot
    // call it.
    void open(const QUrl& url) { Urls << url; }

public:
    QList<QUrl> Urls;
};

TEST(ShellOpen, AddressesGoToTheDesktopAndNonsenseFails) {
    ScopedDesktopBackend desktop;
    UrlRecorder recorder;
    for (const char* scheme : {"http", "https", "file"}) {
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    }
    // A full address passes through unchanged, a bare www name is expected as an http address, and
    // an existing local file is expected as a file: address.
    EXPECT_GT(lum::ShellOpen("https://example.com/a?b=1", "", ""), 32);
    EXPECT_GT(lum::ShellOpen("www.example.com", "", ""), 32);
    QTemporaryDir dir;
    WriteFile(dir.filePath("文档.txt"), "x");
    EXPECT_GT(lum::ShellOpen(dir.filePath("文档.txt"), "", ""), 32);
    // A failure says which target could not be opened.
    for (const QString& target : {QString(), QString("no such file here"), QString("  ")}) {
        const platform::SystemResult result = platform::Backend().OpenTarget(target, "", "");
        EXPECT_FALSE(result.Succeeded) << target.toStdString();
        EXPECT_TRUE(result.Reason.contains("“" + target + "”")) << result.Reason.toStdString();
        EXPECT_LE(lum::ShellOpen(target, "", ""), 32);
    }
    // Handlers are removed before the stack recorder is destroyed, so no later open is routed to a
    // dead object.
    for (const char* scheme : {"http", "https", "file"}) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
    ASSERT_EQ(recorder.Urls.size(), 3);
    EXPECT_EQ(recorder.Urls[0], QUrl("https://example.com/a?b=1"));
    EXPECT_EQ(recorder.Urls[1], QUrl("http://www.example.com"));
    EXPECT_EQ(recorder.Urls[2], QUrl::fromLocalFile(dir.filePath("文档.txt")));
}

// The path ends in a slash, so callers can append a file name directly. Both sides are
// canonicalised before comparing.
TEST(AppPath, IsTheExecutablesFolderWithASeparator) {
    const QString path = lum::GetAppPath();
    EXPECT_TRUE(path.endsWith('/'));
    EXPECT_EQ(QDir(path).canonicalPath(),
              QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

// The fake backend fixes the clock and the short date format is set for this test only, then reset
// to an empty string. The log is removed before and after the test. Each record starts with an
// empty CRLF line, followed by time, from and message lines, each ending in CRLF. The message's
// own CRLF is kept, and an empty source still writes "from: ". The date format drops leading zeros
// in the month and day.
TEST(WriteLog, RecordsAreSeparatedByOneEmptyLine) {
    ScopedFakeBackend fake;
    platform::SetShortDateFormat("yyyy/M/d");
    const QString log = lum::GetAppPath() + "debug_log.txt";
    QFile::remove(log);
    fake->Now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    lum::WriteLog("来源", "第一条");
    lum::WriteLog("", "两行\r\n消息");
    const QString text = FromAnsi(ReadFile(log));
    QFile::remove(log);
    platform::SetShortDateFormat(QString());
    const QString time = "05:06:07";  // the C locale's long time format, without a time zone
    EXPECT_EQ(text, "\r\ntime: 2026/3/4 " + time + "\r\nfrom: 来源\r\nmessage: 第一条\r\n" +
                        "\r\ntime: 2026/3/4 " + time + "\r\nfrom: \r\nmessage: 两行\r\n消息\r\n");
}

}  // namespace

#include "LumbaseTest.moc"
