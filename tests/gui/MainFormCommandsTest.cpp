// The main window's commands: Add, Edit and Remove on the alarm file, Exit, and the dialogs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "AlarmFixtures.h"
#include "GuiTestSupport.h"
#include "alarm/AlarmFileChange.h"
#include "alarm/AlarmFileLock.h"
#include "app/EditAlarmFormFM.h"

using namespace guitest;
using testsupport::MakeAlarm;
using testsupport::ReadFile;

namespace {

// Each test builds its own fixture, so it works on a fresh temporary folder, file and fake
// backend.
class MainFormCommands : public ::testing::Test {
protected:
    MainFormFixture Fixture;

    // Alarms told apart by their times alone.
    static TAlarmData At(const QString& time) { return MakeAlarm("2027/1/1", time); }

    // Rows 0, 1 and 2 hold 01:00:00, 02:00:00 and 03:00:00, which the tests use to tell which
    // alarm a change touched.
    void WriteThree() {
        WriteAlarms(Fixture.FilePath, {At("01:00:00"), At("02:00:00"), At("03:00:00")});
    }
    static QStringList Times(const std::vector<TAlarmData>& alarms) {
        QStringList times;
        for (const TAlarmData& alarm : alarms) {
            times << alarm.Time;
        }
        return times;
    }
};

TEST_F(MainFormCommands, AddWithOkAppendsTheAlarmAsTheLastRow) {
    WriteThree();
    const auto form = Fixture.MakeForm();
    WhenModalShows<TEditAlarmForm>([](TEditAlarmForm* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "添加定时");
        Child<QLineEdit>(dialog, "edtHintText")->setText("新的定时");
        Click(Child<QPushButton>(dialog, "btnOK"));
    });
    // Click blocks inside the dialog until the armed action presses a button, so the checks below
    // see the saved result.
    Click(Child<QPushButton>(form.get(), "btnAdd"));

    const std::vector<TAlarmData> alarms = ReadAlarms(Fixture.FilePath);
    ASSERT_EQ(alarms.size(), 4u);
    EXPECT_EQ(alarms[3].HintText, "新的定时");
    // Only the text was typed, so the date and time are what the dialog offered, here the fake
    // clock's 2026/12/12 12:30:00.
    EXPECT_EQ(alarms[3].Date, "2026/12/12");
    EXPECT_EQ(alarms[3].Time, "12:30:00");
    const auto rows = ListRows(*form);
    ASSERT_EQ(rows.size(), 4u);
    // The number column counts from 1: the fourth row, index 3, shows 4.
    EXPECT_EQ(rows[3][0], "4");
    EXPECT_EQ(rows[3][3], "12:30:00");
}

// An Add that waits for another writer's lock does not hold up the checker: an alarm that
// comes due meanwhile fires in its second, and both changes land in the file.
TEST_F(MainFormCommands, TheCheckerFiresWhileAnAddWaitsForTheWritersLock) {
    // Due one second after the fake clock's start, so the pass MakeForm runs leaves it alone and
    // only the hand-run pass below fires it.
    TAlarmData due = MakeAlarm("2026/12/12", "12:30:01", actOpenAddress);
    due.Path = "https://example.com/";
    WriteAlarms(Fixture.FilePath, {At("01:00:00"), due});
    const auto form = Fixture.MakeForm();
    // Holding the writers' lock on the resolved path makes the Add's save wait.
    auto otherWriter = std::make_unique<TAlarmFileLock>(ResolveAlarmFilePath(Fixture.FilePath));
    bool addStillWaiting = false;
    // This timer can only fire while the save waits if that wait keeps the event loop running; it
    // checks that nothing has landed yet, then frees the lock and runs the pass for 12:30:01.
    QTimer::singleShot(300, [&] {
        addStillWaiting = ReadAlarms(Fixture.FilePath).size() == 2;
        otherWriter.reset();
        Fixture.Fake->Now = Fixture.Fake->Now.addSecs(1);
        QMetaObject::invokeMethod(Child<QTimer>(form.get(), "tmrGetTime"), "timeout",
                                  Qt::DirectConnection);
    });
    WhenModalShows<TEditAlarmForm>([](TEditAlarmForm* dialog) {
        Child<QLineEdit>(dialog, "edtHintText")->setText("新的定时");
        Click(Child<QPushButton>(dialog, "btnOK"));
    });
    Click(Child<QPushButton>(form.get(), "btnAdd"));

    EXPECT_TRUE(addStillWaiting);
    EXPECT_EQ(Fixture.Fake->Opens.size(), 1u);
    const std::vector<TAlarmData> alarms = ReadAlarms(Fixture.FilePath);
    ASSERT_EQ(alarms.size(), 2u);  // the fired alarm removed, the new one added
    EXPECT_EQ(alarms[0].Time, "01:00:00");
    EXPECT_EQ(alarms[1].HintText, "新的定时");
    EXPECT_EQ(ListRows(*form).size(), 2u);
}

TEST_F(MainFormCommands, AddWithCancelChangesNothing) {
    WriteThree();
    const QByteArray before = ReadFile(Fixture.FilePath);
    const auto form = Fixture.MakeForm();
    WhenModalShows<TEditAlarmForm>(
        [](TEditAlarmForm* dialog) { Click(Child<QPushButton>(dialog, "btnChange")); });
    Click(Child<QPushButton>(form.get(), "btnAdd"));
    EXPECT_EQ(ReadFile(Fixture.FilePath), before);
    EXPECT_EQ(ListRows(*form).size(), 3u);
}

TEST_F(MainFormCommands, EditWithOkChangesTheSelectedAlarmOnly) {
    WriteThree();
    const auto form = Fixture.MakeForm();
    SelectRow(*form, 1);
    WhenModalShows<TEditAlarmForm>([](TEditAlarmForm* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "编辑定时");
        EXPECT_EQ(Child<QLineEdit>(dialog, "edtHintText")->text(), "");
        // The combo index is set to the action's value, which relies on the combo listing the
        // actions in that order.
        Child<QComboBox>(dialog, "cbbActive")->setCurrentIndex(actOpenAddress);
        Child<QLineEdit>(dialog, "edtPath")->setText("https://example.org/");
        Click(Child<QPushButton>(dialog, "btnOK"));
    });
    Click(Child<QPushButton>(form.get(), "btnEdit"));

    const std::vector<TAlarmData> alarms = ReadAlarms(Fixture.FilePath);
    ASSERT_EQ(alarms.size(), 3u);
    // The same three times in the same order show that the edit neither moved the alarm nor
    // touched its neighbours.
    EXPECT_EQ(Times(alarms), QStringList({"01:00:00", "02:00:00", "03:00:00"}));
    EXPECT_EQ(alarms[1].Action, actOpenAddress);
    EXPECT_EQ(alarms[1].Path, "https://example.org/");
    EXPECT_EQ(alarms[0].Action, actNone);
    // Column 5 shows the action's name.
    EXPECT_EQ(ListRows(*form)[1][5], "网址");
}

TEST_F(MainFormCommands, EditWithCancelSavesNothing) {
    WriteThree();
    const QByteArray before = ReadFile(Fixture.FilePath);
    const auto form = Fixture.MakeForm();
    SelectRow(*form, 0);
    WhenModalShows<TEditAlarmForm>([](TEditAlarmForm* dialog) {
        Child<QCheckBox>(dialog, "crbEnabledAlarm")->setChecked(false);
        Click(Child<QPushButton>(dialog, "btnChange"));
    });
    Click(Child<QPushButton>(form.get(), "btnEdit"));
    EXPECT_EQ(ReadFile(Fixture.FilePath), before);
    // Column 1 still shows the alarm as enabled, since the cleared box was cancelled.
    EXPECT_EQ(ListRows(*form)[0][1], "是");
}

TEST_F(MainFormCommands, EditKeepsWhatTheFileGainedWhileTheDialogWasOpen) {
    WriteThree();
    const auto form = Fixture.MakeForm();
    SelectRow(*form, 2);
    // The edited alarm was at index 2 and sits at index 1 once this write lands, yet it is the one
    // changed below, and the other writer's changes survive.
    WhenModalShows<TEditAlarmForm>([this](TEditAlarmForm* dialog) {
        // Meanwhile the first alarm fired and removed itself, and another was switched off.
        TAlarmData second = At("02:00:00");
        second.Enabled = false;
        WriteAlarms(Fixture.FilePath, {second, At("03:00:00")});
        Child<QLineEdit>(dialog, "edtHintText")->setText("改过");
        Click(Child<QPushButton>(dialog, "btnOK"));
    });
    Click(Child<QPushButton>(form.get(), "btnEdit"));

    const std::vector<TAlarmData> alarms = ReadAlarms(Fixture.FilePath);
    ASSERT_EQ(alarms.size(), 2u);
    EXPECT_FALSE(alarms[0].Enabled);
    EXPECT_EQ(alarms[0].HintText, "");
    EXPECT_EQ(alarms[1].Time, "03:00:00");
    EXPECT_EQ(alarms[1].HintText, "改过");
    // No box appears: a change that left the edited alarm findable is not reported.
    EXPECT_TRUE(Fixture.Fake->Boxes.empty());
}

TEST_F(MainFormCommands, EditOfAnAlarmThatWentAwayChangesNothingAndSaysSo) {
    WriteThree();
    const auto form = Fixture.MakeForm();
    SelectRow(*form, 1);
    QByteArray whileOpen;
    WhenModalShows<TEditAlarmForm>([this, &whileOpen](TEditAlarmForm* dialog) {
        // The checker fired the alarm meanwhile: it is switched off now.
        TAlarmData fired = At("02:00:00");
        fired.Enabled = false;
        WriteAlarms(Fixture.FilePath, {At("01:00:00"), fired, At("03:00:00")});
        // Snapshot taken after the other writer's change, so the check below proves the Edit wrote
        // nothing at all.
        whileOpen = ReadFile(Fixture.FilePath);
        Child<QLineEdit>(dialog, "edtHintText")->setText("改过");
        Click(Child<QPushButton>(dialog, "btnOK"));
    });
    Click(Child<QPushButton>(form.get(), "btnEdit"));

    EXPECT_EQ(ReadFile(Fixture.FilePath), whileOpen);
    ASSERT_EQ(Fixture.Fake->Boxes.size(), 1u);
    EXPECT_EQ(Fixture.Fake->Boxes[0].Kind, platform::BoxKind::Hint);
    // A changed alarm counts as gone: the hint names the shown row number, 2, for index 1.
    EXPECT_TRUE(Fixture.Fake->Boxes[0].Text.contains("第 2 行的定时已不在定时列表中"));
    EXPECT_EQ(ListRows(*form)[1][1], "否");  // the list shows the file as it is now
}

TEST_F(MainFormCommands, EditOfAnUnreadableDateShowsAnErrorNamingTheAlarm) {
    WriteAlarms(Fixture.FilePath, {At("01:00:00"), MakeAlarm("1.2.2027x", "02:00:00")});
    const QByteArray before = ReadFile(Fixture.FilePath);
    const auto form = Fixture.MakeForm();
    // Cleared so the count below covers the Edit alone.
    Fixture.Fake->Boxes.clear();
    SelectRow(*form, 1);
    Click(Child<QPushButton>(form.get(), "btnEdit"));
    ASSERT_EQ(Fixture.Fake->Boxes.size(), 1u);
    EXPECT_EQ(Fixture.Fake->Boxes[0].Kind, platform::BoxKind::Error);
    // The error names the alarm by its position, second, and quotes the unreadable date as
    // written; no dialog opens and the file is unchanged.
    EXPECT_TRUE(Fixture.Fake->Boxes[0].Text.contains("第 2 个定时"));
    EXPECT_TRUE(Fixture.Fake->Boxes[0].Text.contains("1.2.2027x"));
    EXPECT_EQ(ReadFile(Fixture.FilePath), before);
}

TEST_F(MainFormCommands, EditAndRemoveWithoutASelectionDoNothing) {
    WriteThree();
    const QByteArray before = ReadFile(Fixture.FilePath);
    const auto form = Fixture.MakeForm();
    auto* list = Child<QTreeView>(form.get(), "lvAlarmList");
    // With nothing selected, Edit, Remove and a double-click in the list do nothing: no box, no
    // modal, no write.
    list->clearSelection();
    Click(Child<QPushButton>(form.get(), "btnEdit"));
    Click(Child<QPushButton>(form.get(), "btnRemove"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_TRUE(Fixture.Fake->Boxes.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ReadFile(Fixture.FilePath), before);
}

TEST_F(MainFormCommands, DoubleClickOnARowEditsIt) {
    WriteThree();
    const auto form = Fixture.MakeForm();
    // Shown so the view is laid out and visualRect gives the row's real place for the mouse
    // events.
    form->show();
    auto* list = Child<QTreeView>(form.get(), "lvAlarmList");
    const QPoint rowCentre = list->visualRect(list->model()->index(2, 1)).center();
    QString shownTime;
    WhenModalShows<TEditAlarmForm>([&shownTime](TEditAlarmForm* dialog) {
        shownTime =
            dialog->findChild<QWidget*>("edtTime")->property("time").toTime().toString("HH:mm:ss");
        Click(Child<QPushButton>(dialog, "btnChange"));
    });
    // The click selects row 2 first; the double-click then opens it, and 03:00:00 confirms which
    // row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre);
    EXPECT_EQ(shownTime, "03:00:00");
}

TEST_F(MainFormCommands, RemoveAsksForTheRowAndRenumbers) {
    WriteThree();
    const auto form = Fixture.MakeForm();
    SelectRow(*form, 2);
    // Answers are used in order, one per question box; false answers no.
    Fixture.Fake->Answers = {false};
    Click(Child<QPushButton>(form.get(), "btnRemove"));
    ASSERT_EQ(Fixture.Fake->Boxes.size(), 1u);
    EXPECT_EQ(Fixture.Fake->Boxes[0].Kind, platform::BoxKind::Ask);
    // The question names the 1-based row: index 2 asks about 3.
    EXPECT_EQ(Fixture.Fake->Boxes[0].Text, "删除定时 3么？");
    EXPECT_EQ(Fixture.Fake->Boxes[0].Caption, "询问");
    EXPECT_EQ(Fixture.Fake->Boxes[0].Owner, form.get());
    EXPECT_EQ(ReadAlarms(Fixture.FilePath).size(), 3u);

    SelectRow(*form, 0);
    Fixture.Fake->Answers = {true};
    Click(Child<QPushButton>(form.get(), "btnRemove"));
    EXPECT_EQ(Fixture.Fake->Boxes.back().Text, "删除定时 1么？");
    EXPECT_EQ(Times(ReadAlarms(Fixture.FilePath)), QStringList({"02:00:00", "03:00:00"}));
    const auto rows = ListRows(*form);
    ASSERT_EQ(rows.size(), 2u);
    // After the first alarm is removed, the rest are renumbered from 1.
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[0][3], "02:00:00");
    EXPECT_EQ(rows[1][0], "2");
}

TEST_F(MainFormCommands, RemoveDeletesTheShownAlarmWhereverItIsNowAndNeverAnother) {
    struct Case {
        const char* Name;
        int Row;
        QStringList WhileAsked;  // the file's alarms by time, as changed while the question is open
        QStringList After;
        bool Told;
    };
    // The selected alarm is the 02:00:00, 03:00:00 or 01:00:00 one; the file changes while the
    // question is open, and Remove deletes that alarm at its new place, or nothing if it is gone,
    // saying so only then.
    const Case cases[] = {
        {"the alarm fired and removed itself",
         1,
         {"01:00:00", "03:00:00"},
         {"01:00:00", "03:00:00"},
         true},
        {"an alarm before it went away", 2, {"02:00:00", "03:00:00"}, {"02:00:00"}, false},
        {"an alarm was added before it",
         0,
         {"00:30:00", "01:00:00", "02:00:00"},
         {"00:30:00", "02:00:00"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case rewrites the file and builds its own window, but the fixture and its fake are
        // shared, hence the clears below.
        WriteThree();
        const auto form = Fixture.MakeForm();
        SelectRow(*form, c.Row);
        Fixture.Fake->Boxes.clear();
        // The fake calls this hook with the question box open, before the answer is taken.
        Fixture.Fake->WhileBoxOpen = [this, &c](const testsupport::FakeBackend::Box&) {
            std::vector<TAlarmData> alarms;
            for (const QString& time : c.WhileAsked) {
                alarms.push_back(At(time));
            }
            WriteAlarms(Fixture.FilePath, alarms);
        };
        Fixture.Fake->Answers = {true};
        Click(Child<QPushButton>(form.get(), "btnRemove"));
        // Cleared before c goes out of scope, since the hook holds it by reference, and so later
        // windows' boxes do not run it.
        Fixture.Fake->WhileBoxOpen = nullptr;
        EXPECT_EQ(Times(ReadAlarms(Fixture.FilePath)), c.After);
        // A told case shows a second box, the hint, after the question.
        ASSERT_EQ(Fixture.Fake->Boxes.size(), c.Told ? 2u : 1u);
        if (c.Told) {
            EXPECT_EQ(Fixture.Fake->Boxes[1].Kind, platform::BoxKind::Hint);
        }
    }
}

TEST_F(MainFormCommands, ExitAsksOnlyWhenTheListIsNotEmpty) {
    {
        // With no file written the list is empty, so Exit asks nothing and requests termination at
        // once; this window is destroyed at the closing brace.
        const auto form = Fixture.MakeForm();
        QSignalSpy terminate(form.get(), &TMainForm::TerminateRequested);
        Click(Child<QPushButton>(form.get(), "btnExit"));
        EXPECT_TRUE(Fixture.Fake->Boxes.empty());
        EXPECT_EQ(terminate.count(), 1);
    }
    WriteThree();
    const auto form = Fixture.MakeForm();
    form->show();
    QSignalSpy terminate(form.get(), &TMainForm::TerminateRequested);
    // The first Exit is answered no, the second yes.
    Fixture.Fake->Answers = {false, true};
    Click(Child<QPushButton>(form.get(), "btnExit"));
    ASSERT_EQ(Fixture.Fake->Boxes.size(), 1u);
    EXPECT_EQ(Fixture.Fake->Boxes[0].Text, "有定时任务，确定退出程序么？");
    EXPECT_EQ(Fixture.Fake->Boxes[0].Caption, "询问");
    EXPECT_EQ(terminate.count(), 0);
    // Answering no leaves the window shown and sends no signal.
    EXPECT_TRUE(form->isVisible());

    Click(Child<QPushButton>(form.get(), "btnExit"));
    EXPECT_EQ(terminate.count(), 1);
}

TEST_F(MainFormCommands, AboutAndOptionsOpenOwnedByTheWindowAndAreDestroyed) {
    const auto form = Fixture.MakeForm();
    const std::tuple<const char*, const char*, const char*> dialogs[] = {
        {"btnAbout", "TAboutForm", "btnClose"}, {"btnOption", "TOptionForm", "btnChange"}};
    for (const auto& [button, type, closeButton] : dialogs) {
        SCOPED_TRACE(type);
        // QPointer goes null when the dialog object is deleted, so null after the click shows the
        // dialog did not outlive its use.
        QPointer<QWidget> shown;
        bool opened = false;
        WhenModalShows(type, [&shown, &opened, &form, closeButton](QWidget* dialog) {
            shown = dialog;
            opened = true;
            EXPECT_EQ(dialog->parentWidget(), form.get());
            Click(Child<QPushButton>(dialog, closeButton));
        });
        Click(Child<QPushButton>(form.get(), button));
        EXPECT_TRUE(opened);
        EXPECT_TRUE(shown.isNull());
    }
}

}  // namespace
