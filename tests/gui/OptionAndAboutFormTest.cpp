// The options dialog and its start-at-login entry; the about dialog and its links.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "AlarmFixtures.h"
#include "FakeBackend.h"
#include "GuiTestSupport.h"
#include "app/AboutFormFM.h"
#include "app/LinkLabel.h"
#include "app/OptionFormFM.h"
#include "app/ProgramOptions.h"
#include "platform/DesktopBackend.h"

using namespace guitest;

namespace {

// Program has no blanks, so Command is the unquoted path followed by " 1", as the BootRunCommand
// test shows.
const QString Program = "/opt/chengchuan/chengchuan-timer";
const QString Command = "/opt/chengchuan/chengchuan-timer 1";
// Key under which the fake backend stores the start-at-login entry.
const QString EntryName = "澄川定时器";

// The dialogs' settings file, apart from the program's own.
QString OptionsFile() {
    // The static folder lives for the whole test program, so every test shares one Options.ini
    // path and must leave it as it found it.
    static QTemporaryDir folder;
    return folder.filePath("Options.ini");
}

// Each test gets a fresh fake backend, whose run entries start empty and whose opened files are
// recorded.
class OptionForm : public ::testing::Test {
protected:
    testsupport::ScopedFakeBackend Fake;

    // Opens the dialog on `Program`, sets the check box (unless left alone) and presses OK or
    // Cancel; returns the state the box showed when the dialog opened.
    bool Run(std::optional<bool> check, const char* button) {
        TOptionForm dialog(nullptr, Program, OptionsFile());
        auto* box = Child<QCheckBox>(&dialog, "crbBootOnRun");
        const bool shown = box->isChecked();
        // With nullopt the box keeps whatever state the dialog loaded.
        if (check) {
            box->setChecked(*check);
        }
        Click(Child<QPushButton>(&dialog, button));
        return shown;
    }
};

// The dialog opens with focus on the cancel button, which the Enter cases below depend on.
TEST_F(OptionForm, HasItsTitleSizeAndControls) {
    TOptionForm dialog(nullptr, Program, OptionsFile());
    EXPECT_EQ(dialog.windowTitle(), "选项");
    EXPECT_EQ(dialog.size(), QSize(315, 215));
    EXPECT_EQ(Child<QCheckBox>(&dialog, "crbBootOnRun")->text(), "随系统启动");
    EXPECT_EQ(Child<QLabel>(&dialog, "lblPowerCountdown")->text(), "无提示关机前倒计时");
    auto* seconds = Child<QSpinBox>(&dialog, "sePowerCountdown");
    EXPECT_EQ(seconds->minimum(), 0);
    EXPECT_EQ(seconds->maximum(), 3600);
    EXPECT_EQ(Child<QLabel>(&dialog, "lblPowerCountdown")->buddy(), seconds);
    EXPECT_LE(Child<QLabel>(&dialog, "lblPowerCountdown")->geometry().right(), seconds->x());
    EXPECT_LT(seconds->geometry().bottom(), Child<QPushButton>(&dialog, "btnOK")->y());
    EXPECT_EQ(Child<QPushButton>(&dialog, "btnOK")->text(), "确定");
    EXPECT_EQ(Child<QPushButton>(&dialog, "btnChange")->text(), "取消");
    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), Child<QPushButton>(&dialog, "btnChange"));
}

// Cancel runs first and OK second; both dialogs show 30, which proves that Cancel stored nothing,
// and only OK's 0 reaches the file.
TEST_F(OptionForm, ShowsTheStoredCountdownAndOnlyOkStoresIt) {
    const QByteArray stored = "[Options]\nPowerCountdown=30\n";
    testsupport::WriteFile(OptionsFile(), stored);
    for (const char* button : {"btnChange", "btnOK"}) {
        SCOPED_TRACE(button);
        TOptionForm dialog(nullptr, Program, OptionsFile());
        auto* seconds = Child<QSpinBox>(&dialog, "sePowerCountdown");
        EXPECT_EQ(seconds->value(), 30);
        EXPECT_EQ(seconds->text(), "30 秒");
        seconds->setValue(0);
        Click(Child<QPushButton>(&dialog, button));
    }
    EXPECT_EQ(TProgramOptions(OptionsFile()).PowerCountdownSecs, 0);
    // The file is removed so the other tests, which share it, start without a stored countdown.
    QFile::remove(OptionsFile());
}

// Trace: no entry, so the box shows unchecked; checking it and pressing OK writes Command; from
// then on it shows checked; Cancel with the box cleared keeps the entry; OK with the box cleared
// deletes it; a later Cancel with the box checked writes nothing.
TEST_F(OptionForm, OkWritesOrDeletesTheEntryAndCancelLeavesIt) {
    EXPECT_FALSE(Run(true, "btnOK"));
    EXPECT_EQ(Fake->RunEntries.at(EntryName), Command);
    EXPECT_TRUE(Run(std::nullopt, "btnOK"));  // OK unchanged rewrites the entry
    EXPECT_EQ(Fake->RunEntries.at(EntryName), Command);
    EXPECT_TRUE(Run(false, "btnChange"));
    EXPECT_EQ(Fake->RunEntries.at(EntryName), Command);
    EXPECT_TRUE(Run(false, "btnOK"));
    EXPECT_EQ(Fake->RunEntries.count(EntryName), 0u);
    EXPECT_FALSE(Run(true, "btnChange"));
    EXPECT_EQ(Fake->RunEntries.count(EntryName), 0u);
}

// The stored command is compared exactly, so a different path, a different letter case or added
// quotes each count as no entry, and OK replaces it with Command.
TEST_F(OptionForm, AnEntryForAnotherPathShowsUncheckedAndOkReplacesIt) {
    const std::pair<const char*, const char*> others[] = {
        {"moved program", "/home/old/chengchuan-timer 1"},
        {"other letter case", "/OPT/chengchuan/chengchuan-timer 1"},
        {"quoted", "\"/opt/chengchuan/chengchuan-timer\" 1"}};
    for (const auto& [name, stored] : others) {
        SCOPED_TRACE(name);
        Fake->RunEntries[EntryName] = stored;
        EXPECT_FALSE(Run(true, "btnOK"));
        EXPECT_EQ(Fake->RunEntries.at(EntryName), Command);
    }
}

// Enter on the check box is OK, on the focused 取消 (where the dialog opens) Cancel; Escape is
// Cancel.
TEST_F(OptionForm, EnterAcceptsAndEscapeCancels) {
    // Written tells whether the key accepted the dialog, which shows as the entry being present
    // afterwards.
    const struct {
        const char* Focus;
        Qt::Key Key;
        bool Written;
    } cases[] = {{"crbBootOnRun", Qt::Key_Return, true},
                 {"btnOK", Qt::Key_Return, true},
                 {"btnChange", Qt::Key_Return, false},
                 {"crbBootOnRun", Qt::Key_Escape, false},
                 {"btnOK", Qt::Key_Escape, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Focus) + (c.Key == Qt::Key_Escape ? " Escape" : " Enter"));
        // Entries are cleared each round because the dialog writes only on OK, so a stale entry
        // would hide a wrong result.
        Fake->RunEntries.clear();
        TOptionForm dialog(nullptr, Program, OptionsFile());
        Child<QCheckBox>(&dialog, "crbBootOnRun")->setChecked(true);
        // exec blocks, so the keys are sent from the callback once the modal dialog is shown and
        // active.
        WhenModalShows<TOptionForm>([&c](TOptionForm* shown) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
            QWidget* focus = Child<QWidget>(shown, c.Focus);
            focus->setFocus();
            QTest::keyClick(focus, c.Key);
        });
        EXPECT_EQ(dialog.exec(), c.Written ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Fake->RunEntries.count(EntryName), c.Written ? 1u : 0u);
    }
}

// Only a path containing blanks is quoted; " 1" always follows, and backslashes are kept as they
// are.
TEST(BootRunCommand, QuotesOnlyAPathWithBlanks) {
    EXPECT_EQ(BootRunCommand("/opt/a/chengchuan-timer"), "/opt/a/chengchuan-timer 1");
    EXPECT_EQ(BootRunCommand("/home/u/my apps/chengchuan-timer"),
              "\"/home/u/my apps/chengchuan-timer\" 1");
    EXPECT_EQ(BootRunCommand("C:\\Program Files\\Chengchuan\\Chengchuan.exe"),
              "\"C:\\Program Files\\Chengchuan\\Chengchuan.exe\" 1");
}

// The real desktop store, with its config folder in a temporary one for the test's length.
class DesktopStoreInTemporaryFolder final {
public:
    // Members are built in declaration order, so folder_ exists before the constructor body points
    // XDG_CONFIG_HOME at it; InstallBackend returns the backend it replaced, which is kept so that
    // it can be put back.
    DesktopStoreInTemporaryFolder()
        : previousConfig_(qgetenv("XDG_CONFIG_HOME")),
          previousBackend_(platform::InstallBackend(std::make_unique<platform::DesktopBackend>())) {
        qputenv("XDG_CONFIG_HOME", folder_.path().toUtf8());
    }
    // The destructor undoes both changes: it reinstalls the earlier backend and restores the
    // environment variable.
    ~DesktopStoreInTemporaryFolder() {
        platform::InstallBackend(std::move(previousBackend_));
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }
    // The desktop backend's autostart file, named after the entry, under the temporary config
    // folder.
    QString Entry() const { return folder_.filePath("autostart/澄川定时器.desktop"); }

private:
    QTemporaryDir folder_;
    QByteArray previousConfig_;
    std::unique_ptr<platform::SystemBackend> previousBackend_;
};

// Each dialog sits in its own scope, so it is destroyed before the file is checked.
TEST(OptionFormOnTheDesktop, WritesAndDeletesTheAutostartEntry) {
    DesktopStoreInTemporaryFolder store;
    {
        TOptionForm dialog(nullptr, Program, OptionsFile());
        EXPECT_FALSE(Child<QCheckBox>(&dialog, "crbBootOnRun")->isChecked());
        Child<QCheckBox>(&dialog, "crbBootOnRun")->setChecked(true);
        Click(Child<QPushButton>(&dialog, "btnOK"));
    }
    QFile file(store.Entry());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The Exec line is matched between newlines, so it must be a whole line holding exactly
    // Command.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("\nExec=" + Command + "\n"));
    file.close();
    {
        TOptionForm dialog(nullptr, Program, OptionsFile());
        EXPECT_TRUE(Child<QCheckBox>(&dialog, "crbBootOnRun")->isChecked());
        Child<QCheckBox>(&dialog, "crbBootOnRun")->setChecked(false);
        Click(Child<QPushButton>(&dialog, "btnOK"));
    }
    EXPECT_FALSE(QFile::exists(store.Entry()));
}

// The constants are built from the settings given here and not from the environment, so the site
// and mail lines are known in advance.
TEST(AboutForm, ShowsSixLinesAndItsLinks) {
    TProductSettings settings;
    settings.SiteUrl = "http://127.0.0.1:8080/";
    settings.MailAddress = "me@chengchuan.example";
    const TProductConstants constants = MakeProductConstants(settings);
    TAboutForm dialog(nullptr, constants);
    EXPECT_EQ(dialog.windowTitle(), "关于");
    EXPECT_EQ(dialog.size(), QSize(309, 230));

    const char* lines[] = {"lblName",       "lblCopyright", "lblLicense",
                           "lblUpdateDate", "lblSite",      "lblMail"};
    QStringList texts;
    for (const char* name : lines) {
        texts << Child<QLabel>(&dialog, name)->text();
    }
    EXPECT_EQ(texts[0], "澄川定时器：V2.1.0");
    EXPECT_FALSE(texts[1].isEmpty());
    EXPECT_FALSE(texts[2].isEmpty());
    EXPECT_EQ(texts[3], "更新日期：2011-06-18");
    EXPECT_EQ(texts[4], "官方网站：http://127.0.0.1:8080/");
    EXPECT_EQ(texts[5], "电子邮箱：me@chengchuan.example");
    // Link labels are TLinkLabel subclasses, so counting the labels that fail the cast finds
    // exactly the plain text lines.
    int textLabels = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        textLabels += qobject_cast<TLinkLabel*>(label) == nullptr ? 1 : 0;
    }
    EXPECT_EQ(textLabels, 6);

    // The fake is installed before the clicks, so the links' openings are recorded rather than
    // carried out.
    testsupport::ScopedFakeBackend fake;
    dialog.show();
    auto* site = Child<TLinkLabel>(&dialog, "lblGoSite");
    auto* mail = Child<TLinkLabel>(&dialog, "lblGoMail");
    EXPECT_EQ(site->text(), "访问官方网站");
    EXPECT_EQ(mail->text(), "发送电子邮件");
    EXPECT_EQ(site->geometry(), QRect(16, 176, 84, 14));
    EXPECT_EQ(site->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(site->font().underline());
    QTest::mouseClick(site, Qt::LeftButton);
    QTest::mouseClick(mail, Qt::LeftButton);
    // Clicks are recorded in order: the site URL as given, and the mail address with a mailto:
    // scheme.
    ASSERT_EQ(fake->Opens.size(), 2u);
    EXPECT_EQ(fake->Opens[0].File, "http://127.0.0.1:8080/");
    EXPECT_EQ(fake->Opens[1].File, "mailto:me@chengchuan.example");
}

TEST(AboutForm, EnterAndEscapeCloseIt) {
    // The key goes to the focused widget if there is one, otherwise to the dialog; each of the
    // three keys must close it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        TAboutForm dialog(nullptr);
        WhenModalShows<TAboutForm>([key](TAboutForm* shown) {
            QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, key);
        });
        dialog.exec();
        EXPECT_FALSE(dialog.isVisible()) << key;
    }
}

// The button both closes the dialog and carries the expected text.
TEST(AboutForm, CloseButtonClosesIt) {
    TAboutForm dialog(nullptr);
    dialog.show();
    Click(Child<QPushButton>(&dialog, "btnClose"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Child<QPushButton>(&dialog, "btnClose")->text(), "关闭");
}

}  // namespace
