// The countdown before an unattended power action: its window, and the checker that opens it
// without waiting, saves the alarm as handled at once and carries the action out only at
// 立即执行 or when the time runs out. Power requests go to the fake system.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "AlarmFixtures.h"
#include "GuiTestSupport.h"
#include "alarm/AlarmFileChange.h"
#include "app/CheckerHost.h"
#include "app/OptionFormFM.h"
#include "app/PowerCountdownForm.h"
#include "app/ProgramOptions.h"
#include "platform/BoxKeyGuard.h"
#include "platform/IniFile.h"

using namespace guitest;
using platform::PowerAction;
using testsupport::FakeBackend;
using testsupport::MakeAlarm;

namespace {

// Collects the visible top-level countdown forms. A form that has closed but is not yet deleted is
// skipped, so an empty result means none is showing, not that all were destroyed.
std::vector<TPowerCountdownForm*> OpenCountdowns() {
    std::vector<TPowerCountdownForm*> open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* countdown = qobject_cast<TPowerCountdownForm*>(window);
            countdown != nullptr && countdown->isVisible()) {
            open.push_back(countdown);
        }
    }
    return open;
}

// Looks a label up by its object name, so the checks depend on the form's labels and not on where
// they sit.
QString Text(const QWidget* form, const char* label) {
    return Child<QLabel>(form, label)->text();
}

// A click as the system delivers it: to the window, where a modal window may stop it.
void ClickThroughWindow(QWidget* button) {
    // The press is aimed at the window's handle, not at the button, so mapTo turns the button's
    // centre into window coordinates. A modal window can then stop it, just as it would stop a
    // real click.
    QWidget* window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window, button->rect().center()));
}

// The open countdown whose action line names `action`.
TPowerCountdownForm* CountdownFor(const QString& action) {
    // This matches on a substring of the action line, so the first visible countdown that contains
    // the text wins. Throwing fails the test outright instead of handing back a null form.
    for (TPowerCountdownForm* countdown : OpenCountdowns()) {
        if (Text(countdown, "lblAction").contains(action)) {
            return countdown;
        }
    }
    throw std::runtime_error("no countdown open for " + action.toStdString());
}

// Leaves no window, answered or not, and no key guard reading a test's clock behind.
class CountdownTest : public ::testing::Test {
protected:
    // Deletes every countdown left over, shown or hidden, so the next test's OpenCountdowns starts
    // empty. No form can then call back into this fixture's Answers or Clock after the fixture is
    // gone.
    ~CountdownTest() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TPowerCountdownForm*>(window) != nullptr) {
                delete window;
            }
        }
        // Key guards that are direct children of the application would go on reading this
        // fixture's Clock, so they are deleted with it.
        qDeleteAll(qApp->findChildren<platform::BoxKeyGuard*>(Qt::FindDirectChildrenOnly));
    }

    // Opens a countdown whose answers are collected, on the test's clock.
    TPowerCountdownForm* Open(short action, int seconds) {
        // The answer callback records true for carrying the action out and false for not. The
        // clock lambda returns Clock, so a test moves time by adding to it instead of waiting.
        return TPowerCountdownForm::Open(MakeAlarm("2026/12/12", "12:30:00", action), seconds,
                                         [this](bool carryOut) { Answers.push_back(carryOut); },
                                         [this] { return Clock; });
    }

    // One entry per answer, in order. Checking for exactly one entry is how the tests prove that
    // an answer is never given twice.
    std::vector<bool> Answers;
    // Tests add QuietMSecs to this so that their keys and clicks get past the key guard.
    qint64 Clock = 10'000;
};

TEST_F(CountdownTest, NamesTheActionAndItsTimeInATopMostWindow) {
    const struct {
        short Action;
        const char* ActionLine;
        const char* SecondsLine;
    } cases[] = {{actPowerOff, "定时 2026/12/12 12:30:00 到了，将关机。", "30 秒后关机。"},
                 {actRestart, "定时 2026/12/12 12:30:00 到了，将重启。", "30 秒后重启。"},
                 {actLogOff, "定时 2026/12/12 12:30:00 到了，将注销。", "30 秒后注销。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Action);
        // Each case opens its own form and deletes it before the next case, so only one form is
        // showing at a time.
        TPowerCountdownForm* form = Open(c.Action, 30);
        EXPECT_EQ(form->windowTitle(), "澄川定时器");
        EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(form->isModal());
        EXPECT_EQ(Text(form, "lblAction"), QString::fromUtf8(c.ActionLine));
        EXPECT_EQ(Text(form, "lblSecondsLeft"), QString::fromUtf8(c.SecondsLine));
        EXPECT_EQ(Child<QPushButton>(form, "btnRunNow")->text(), "立即执行");
        EXPECT_EQ(Child<QPushButton>(form, "btnCancel")->text(), "取消");
        // The focus starts on btnCancel, so an early Enter cancels instead of carrying the action
        // out.
        EXPECT_EQ(form->focusWidget(), Child<QPushButton>(form, "btnCancel"));
        // The action line must end inside the window, or its text would be cut off.
        EXPECT_LE(Child<QLabel>(form, "lblAction")->geometry().right(), form->width());
        delete form;
    }
    EXPECT_TRUE(Answers.empty());  // destroyed unanswered: nothing carried out
}

TEST_F(CountdownTest, CountsDownEachSecondAndCarriesOutWhenTheTimeRunsOut) {
    QPointer<TPowerCountdownForm> form = Open(actPowerOff, 3);
    // The timer fires every 1000 ms, but the test calls Tick directly so it never waits.
    EXPECT_EQ(Child<QTimer>(form, "tmrCountdown")->interval(), 1000);
    // Counting from 3, each Tick lowers the count by one: 3 to 2, then 2 to 1. The third Tick
    // reaches 0, answers true and closes the form.
    form->Tick();
    EXPECT_EQ(Text(form, "lblSecondsLeft"), "2 秒后关机。");
    form->Tick();
    EXPECT_EQ(Text(form, "lblSecondsLeft"), "1 秒后关机。");
    EXPECT_TRUE(Answers.empty());
    form->Tick();
    EXPECT_EQ(Answers, std::vector<bool>{true});
    EXPECT_TRUE(OpenCountdowns().empty());
    // The QPointer is null if the form deleted itself. If it only hid, this extra Tick must not
    // answer a second time.
    if (form) {
        form->Tick();  // a tick already under way when it closed
    }
    EXPECT_EQ(Answers, std::vector<bool>{true});
}

TEST_F(CountdownTest, EachWayOfAnsweringAnswersOnce) {
    const struct {
        const char* Name;
        std::function<void(TPowerCountdownForm*)> Answer;
        bool CarryOut;
    } cases[] = {
        {"立即执行", [](auto* form) { Click(Child<QPushButton>(form, "btnRunNow")); }, true},
        {"取消", [](auto* form) { Click(Child<QPushButton>(form, "btnCancel")); }, false},
        {"Escape", [](auto* form) { QTest::keyClick(form, Qt::Key_Escape); }, false},
        {"Enter on 取消", [](auto* form) { QTest::keyClick(form->focusWidget(), Qt::Key_Return); },
         false},
        {"title bar", [](auto* form) { form->close(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Answers.clear();
        QPointer<TPowerCountdownForm> form = Open(actRestart, 30);
        // Moves the clock past the quiet period so the answer below is not swallowed by the key
        // guard.
        Clock += platform::BoxKeyGuard::QuietMSecs + 1;
        c.Answer(form);
        EXPECT_EQ(Answers, std::vector<bool>{c.CarryOut});
        EXPECT_TRUE(OpenCountdowns().empty());
        // Runs up to the full 30 ticks while the form still exists, to show that a late timer
        // cannot add a second answer.
        for (int i = 0; i < 30 && form; ++i) {
            form->Tick();
        }
        EXPECT_EQ(Answers.size(), 1u);
    }
}

TEST_F(CountdownTest, KeysInItsFirstSecondDoNothing) {
    TPowerCountdownForm* form = Open(actPowerOff, 30);
    // Within the quiet period after opening, Space, Return and Escape on the focused Cancel button
    // are all ignored.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(form->focusWidget(), key);
    }
    EXPECT_TRUE(Answers.empty());
    EXPECT_TRUE(form->isVisible());
    // Adding exactly QuietMSecs is enough: Space on Cancel then answers false.
    Clock += platform::BoxKeyGuard::QuietMSecs;
    QTest::keyClick(form->focusWidget(), Qt::Key_Space);
    EXPECT_EQ(Answers, std::vector<bool>{false});
}

TEST_F(CountdownTest, OverAModalDialogItCanStillBeAnswered) {
    QDialog editor;
    // The lambda runs once the editor's modal loop is showing. The countdown opened there must
    // still take a click through its window even though the editor is modal.
    WhenModalShows<QDialog>([this, &editor](QDialog*) {
        TPowerCountdownForm* form = Open(actPowerOff, 30);
        Clock += platform::BoxKeyGuard::QuietMSecs;
        ClickThroughWindow(Child<QPushButton>(form, "btnCancel"));
        EXPECT_EQ(Answers, std::vector<bool>{false});
        // Ends exec so that the test can return.
        editor.reject();
    });
    editor.exec();
    EXPECT_EQ(Answers, std::vector<bool>{false});
}

TEST_F(CountdownTest, SeveralOpenAtOnceStandApart) {
    // Neither blocks the other.
    TPowerCountdownForm* first = Open(actPowerOff, 30);
    TPowerCountdownForm* second = Open(actLogOff, 30);
    EXPECT_EQ(OpenCountdowns().size(), 2u);
    // Two countdowns open at once must not sit exactly on top of each other.
    EXPECT_NE(first->pos(), second->pos());
    EXPECT_FALSE(first->isModal());
    Clock += platform::BoxKeyGuard::QuietMSecs;
    ClickThroughWindow(Child<QPushButton>(first, "btnCancel"));
    ClickThroughWindow(Child<QPushButton>(second, "btnRunNow"));
    // Each form answers independently, and the answers arrive in click order.
    EXPECT_EQ(Answers, (std::vector<bool>{false, true}));
}

// The checker as the program hosts it (firings aside), opening the real countdown window.
class HostedCountdown : public CountdownTest {
protected:
    // Four alarms are written: a power-off at 12:30:00, a restart at 12:30:01, a plain alarm at
    // 12:30:02, and a power-off in 2027 that never fires here.
    HostedCountdown() {
        WriteAlarms(fixture.FilePath,
                    {MakeAlarm("2026/12/12", "12:30:00", actPowerOff, true),
                     MakeAlarm("2026/12/12", "12:30:01", actRestart, false),
                     MakeAlarm("2026/12/12", "12:30:02", actNone, true),
                     MakeAlarm("2027/1/1", "08:00:00", actPowerOff)});
        host = std::make_unique<TCheckerHost>(
            TCheckerHostSettings{fixture.FilePath, fixture.Folder.filePath("state"), {}, true},
            &timer);
        // This opener replaces the host's own. It opens the real form on the fixture's clock and
        // records in Seconds the count that each firing asked for.
        host->SetCountdownOpener(
            [this](const TFiring& firing, int seconds, std::function<void(bool)> done) {
                Seconds.push_back(seconds);
                TPowerCountdownForm::Open(firing.Alarm, seconds, std::move(done),
                                          [this] { return Clock; });
            });
        // Every countdown the host opens in these tests starts at 20 seconds.
        host->SetPowerCountdown(20);
        QObject::connect(host.get(), &TCheckerHost::Notice,
                         [this](const QString& message) { Notices << message; });
        // A first pass at 12:29:59, before any alarm is due, so each test's first wake begins just
        // before the first alarm.
        WakeAt(QTime(12, 29, 59));
    }
    // Sets the fake time on 2026/12/12 and runs one checker pass.
    void WakeAt(QTime time) {
        fixture.Fake->Now = QDateTime(QDate(2026, 12, 12), time);
        host->Wake();
    }
    std::vector<TAlarmData> OnDiskOnceSaved() {
        // Saves are counted by PendingSaves; this waits up to 5 s for them to drain before reading
        // the file.
        EXPECT_TRUE(QTest::qWaitFor([this] { return host->PendingSaves() == 0; }, 5000));
        return ReadAlarms(fixture.FilePath);
    }

    MainFormFixture fixture;
    QTimer timer;
    std::unique_ptr<TCheckerHost> host;
    std::vector<int> Seconds;
    QStringList Notices;
};

TEST_F(HostedCountdown, TheAlarmIsSavedAtOnceAndOtherAlarmsFireWhileItCounts) {
    WakeAt(QTime(12, 30, 0));
    ASSERT_EQ(OpenCountdowns().size(), 1u);
    EXPECT_EQ(Seconds, std::vector<int>{20});
    EXPECT_EQ(Text(OpenCountdowns()[0], "lblSecondsLeft"), "20 秒后关机。");
    // Handled in the file already, the action still waiting.
    EXPECT_EQ(OnDiskOnceSaved().size(), 3u);
    EXPECT_TRUE(fixture.Fake->PowerRequests.empty());

    // After these two passes only two alarms remain: the restart alarm, kept but disabled, and the
    // 2027 one. The 12:30:02 alarm fired and left the file.
    WakeAt(QTime(12, 30, 1));  // a second countdown; the first does not hold up the checker
    WakeAt(QTime(12, 30, 2));  // and a plain alarm fires in its own second
    EXPECT_EQ(OpenCountdowns().size(), 2u);
    const std::vector<TAlarmData> disk = OnDiskOnceSaved();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[0].Time, "12:30:01");
    EXPECT_FALSE(disk[0].Enabled);
    EXPECT_EQ(disk[1].Time, "08:00:00");
    EXPECT_TRUE(fixture.Fake->PowerRequests.empty());
}

TEST_F(HostedCountdown, CancelLeavesTheAlarmHandledAndNothingIsRequested) {
    WakeAt(QTime(12, 30, 0));
    ASSERT_EQ(OpenCountdowns().size(), 1u);
    Clock += platform::BoxKeyGuard::QuietMSecs;
    Click(Child<QPushButton>(OpenCountdowns()[0], "btnCancel"));
    EXPECT_TRUE(OpenCountdowns().empty());
    EXPECT_EQ(OnDiskOnceSaved().size(), 3u);
    // Waits 100 ms so that a request made on another thread would already have arrived.
    QTest::qWait(100);  // an action would be on its thread by now
    EXPECT_TRUE(fixture.Fake->PowerRequests.empty());
    EXPECT_TRUE(Notices.isEmpty());
}

TEST_F(HostedCountdown, WhenTheTimeRunsOutTheActionIsRequestedWithoutAQuestion) {
    WakeAt(QTime(12, 30, 0));
    WakeAt(QTime(12, 30, 1));
    ASSERT_EQ(OpenCountdowns().size(), 2u);
    // Picks the restart countdown by its action line, since the two forms' order is not fixed.
    TPowerCountdownForm* restart = CountdownFor("重启");
    // Twenty ticks use up the 20-second count.
    for (int i = 0; i < 20; ++i) {
        restart->Tick();
    }
    // The request arrives asynchronously, so this polls for up to 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.Fake->PowerRequests.size(), 1u, 5000);
    EXPECT_EQ(fixture.Fake->PowerRequests[0], (FakeBackend::Power{PowerAction::Restart, true}));
    // The action is requested without asking anything first.
    EXPECT_TRUE(fixture.Fake->Boxes.empty());
    Clock += platform::BoxKeyGuard::QuietMSecs;
    // The remaining power-off countdown is carried out at once through btnRunNow.
    Click(Child<QPushButton>(CountdownFor("关机"), "btnRunNow"));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.Fake->PowerRequests.size(), 2u, 5000);
    EXPECT_EQ(fixture.Fake->PowerRequests[1], (FakeBackend::Power{PowerAction::PowerOff, true}));
}

TEST_F(HostedCountdown, ARefusalIsToldAsForAnyAction) {
    // The fake refuses every power request and gives this message.
    fixture.Fake->PowerResult = {false, QStringLiteral("不允许")};
    WakeAt(QTime(12, 30, 0));
    ASSERT_EQ(OpenCountdowns().size(), 1u);
    for (int i = 0; i < 20; ++i) {
        OpenCountdowns()[0]->Tick();
    }
    // The refusal reaches the host's Notice signal with its text.
    QTRY_COMPARE_WITH_TIMEOUT(Notices.size(), 1, 5000);
    EXPECT_TRUE(Notices[0].contains("不允许")) << Notices[0].toStdString();
}

TEST_F(HostedCountdown, ACountdownAnsweredAfterItsCheckerIsGoneCarriesOutNothing) {
    WakeAt(QTime(12, 30, 0));
    ASSERT_EQ(OpenCountdowns().size(), 1u);
    OnDiskOnceSaved();
    // Destroys the checker while its countdown is still open.
    host.reset();
    Clock += platform::BoxKeyGuard::QuietMSecs;
    // Answering afterwards must request nothing, because the checker is gone.
    Click(Child<QPushButton>(OpenCountdowns()[0], "btnRunNow"));
    QTest::qWait(100);
    EXPECT_TRUE(fixture.Fake->PowerRequests.empty());
}

// The main window: the countdown comes from the options file beside the alarm file.
class MainWindowCountdown : public CountdownTest {
protected:
    // The options path is derived from the alarm file's path.
    QString OptionsFile() const { return OptionsFilePath(fixture.FilePath); }
    void WriteOptions(const QByteArray& text) { testsupport::WriteFile(OptionsFile(), text); }
    // A window whose first pass, at 12:30:00, fires an alarm that powers off unasked.
    std::unique_ptr<TMainForm> FirePowerOff() {
        // The 12:30:00 alarm fires on the window's first pass. The 12:31:00 one is left for a
        // later pass.
        WriteAlarms(fixture.FilePath, {MakeAlarm("2026/12/12", "12:30:00", actPowerOff, true),
                                       MakeAlarm("2026/12/12", "12:31:00", actPowerOff, true)});
        fixture.Fake->Now = QDateTime(QDate(2026, 12, 12), QTime(12, 30, 0));
        return fixture.MakeForm();
    }

    MainFormFixture fixture;
};

TEST_F(MainWindowCountdown, TheStoredSecondsDecideWhetherACountdownComesFirst) {
    const struct {
        const char* Name;
        QByteArray File;  // empty: no file
        int Seconds;      // 0: carried out at once
    } cases[] = {{"no file", {}, 0},
                 {"no key", "[Options]\nOther=1\n", 0},
                 {"off", "[Options]\nPowerCountdown=0\n", 0},
                 {"not a number", "[Options]\nPowerCountdown=soon\n", 0},
                 {"negative", "[Options]\nPowerCountdown=-5\n", 0},
                 {"set", "[options]\npowercountdown=45\n", 45},
                 {"beyond the maximum", "[Options]\nPowerCountdown=99999\n", 3600}};
    // A missing file, a missing key, 0, a non-number and a negative value all mean no countdown,
    // so the action is requested at once. Section and key names match without regard to case, and
    // 99999 is held to 3600.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the previous case's file so that the case without a file really has none.
        QFile::remove(OptionsFile());
        if (!c.File.isEmpty()) {
            WriteOptions(c.File);
        }
        fixture.Fake->PowerRequests.clear();
        const auto form = FirePowerOff();
        const std::vector<TPowerCountdownForm*> open = OpenCountdowns();
        ASSERT_EQ(open.size(), c.Seconds > 0 ? 1u : 0u);
        EXPECT_EQ(fixture.Fake->PowerRequests.size(), c.Seconds > 0 ? 0u : 1u);
        if (c.Seconds > 0) {
            EXPECT_EQ(open[0]->SecondsLeft(), c.Seconds);
            // Deleted here so that the next case starts with no countdown open.
            delete open[0];
        }
    }
}

TEST_F(MainWindowCountdown, TheOptionsDialogStoresTheSecondsAndTheCheckerUsesThem) {
    // An unrelated section that must survive the options dialog's save.
    WriteOptions("[Other]\nKeep=this\n");
    auto form = FirePowerOff();
    // No countdown is set yet, so the first firing is requested at once.
    EXPECT_EQ(fixture.Fake->PowerRequests.size(), 1u);
    WhenModalShows<TOptionForm>([](TOptionForm* dialog) {
        auto* seconds = Child<QSpinBox>(dialog, "sePowerCountdown");
        // A value of 0 shows as special text instead of a number.
        EXPECT_EQ(seconds->value(), 0);
        EXPECT_EQ(seconds->text(), "关闭");
        seconds->setValue(15);
        Click(Child<QPushButton>(dialog, "btnOK"));
    });
    Click(Child<QPushButton>(form.get(), "btnOption"));
    EXPECT_EQ(TProgramOptions(OptionsFile()).PowerCountdownSecs, 15);
    EXPECT_EQ(platform::IniFile(OptionsFile()).ReadString("Other", "Keep", {}), "this");

    fixture.Fake->Now = QDateTime(QDate(2026, 12, 12), QTime(12, 31, 0));
    // Fires the window's timer directly so that the 12:31:00 pass runs without waiting.
    QMetaObject::invokeMethod(Child<QTimer>(form.get(), "tmrGetTime"), "timeout",
                              Qt::DirectConnection);
    ASSERT_EQ(OpenCountdowns().size(), 1u);
    // The second alarm now waits on a 15-second countdown, and no further request has been made.
    EXPECT_EQ(OpenCountdowns()[0]->SecondsLeft(), 15);
    EXPECT_EQ(fixture.Fake->PowerRequests.size(), 1u);
}

TEST_F(MainWindowCountdown, AnOptionsFileThatDoesNotReadIsToldAndLeftAlone) {
    // A folder where the options file should be, so reading it fails.
    QDir().mkpath(OptionsFile());  // a folder where the file should be: cannot be read
    const auto form = FirePowerOff();
    // Reading failed, yet the alarm still fires, with no countdown.
    EXPECT_EQ(fixture.Fake->PowerRequests.size(), 1u);
    bool told = false;
    // Some message box owned by the window must name the options path.
    for (QMessageBox* box : form->findChildren<QMessageBox*>()) {
        told = told || box->text().contains(OptionsFile());
    }
    EXPECT_TRUE(told);
    EXPECT_TRUE(QFileInfo(OptionsFile()).isDir());
}

TEST_F(MainWindowCountdown, ExitSaysThatACountdownWillBeDropped) {
    WriteOptions("[Options]\nPowerCountdown=10\n");
    auto form = FirePowerOff();
    ASSERT_EQ(OpenCountdowns().size(), 1u);
    QSignalSpy exits(form.get(), &TMainForm::TerminateRequested);
    // The fake answers no to the exit question.
    fixture.Fake->Answers = {false};
    Click(Child<QPushButton>(form.get(), "btnExit"));
    ASSERT_EQ(fixture.Fake->Boxes.size(), 1u);
    EXPECT_EQ(fixture.Fake->Boxes[0].Text,
              "有正在倒计时的关机、重启或注销，退出后将不再执行。确定退出程序么？");
    // Declining keeps the program running, and the countdown stays open.
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(OpenCountdowns().size(), 1u);
}

TEST_F(MainWindowCountdown, QuittingClosesTheCountdownWithoutTheAction) {
    WriteOptions("[Options]\nPowerCountdown=10\n");
    auto form = FirePowerOff();
    ASSERT_EQ(OpenCountdowns().size(), 1u);
    QPointer<TPowerCountdownForm> countdown = OpenCountdowns()[0];
    // Destroying the main window takes its countdown with it, and no action is requested
    // afterwards.
    form.reset();
    EXPECT_TRUE(countdown.isNull());
    QTest::qWait(100);
    EXPECT_TRUE(fixture.Fake->PowerRequests.empty());
}

}  // namespace
