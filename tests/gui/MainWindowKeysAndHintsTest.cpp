// What the main window offers besides its buttons: the keys, the tray menu, the rows'
// tooltips, the line in an empty list and the new row scrolled into view.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeView>

#include "AlarmFixtures.h"
#include "GuiTestSupport.h"
#include "app/EditAlarmFormFM.h"

using namespace guitest;
using testsupport::MakeAlarm;

namespace {

TAlarmData At(const QString& time) {
    return MakeAlarm("2027/1/1", time);
}

// The title of the modal dialog that `act` opened (closed again at once), empty when none.
QString DialogOpenedBy(const std::function<void()>& act) {
    QString title;
    bool looked = false;
    // If act opens a modal dialog, this zero-delay timer runs inside its loop and rejects it; if
    // not, it runs later with no modal to find, and title stays empty.
    QTimer::singleShot(0, [&] {
        looked = true;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    act();
    // The wait spins the loop until the timer has run, which matters when act opened nothing, and
    // keeps title and looked alive until then.
    EXPECT_TRUE(QTest::qWaitFor([&looked] { return looked; }, 2000));
    return title;
}

class MainWindowKeys : public ::testing::Test {
protected:
    MainWindowKeys() {
        WriteAlarms(Fixture.FilePath, {At("01:00:00"), At("02:00:00"), At("03:00:00")});
        // Key presses reach only the focused widget of an active window, hence the show and the
        // wait.
        Form = Fixture.MakeForm();
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        List = Child<QTreeView>(Form.get(), "lvAlarmList");
    }
    // The key pressed on the list, in the active window (a closed dialog may leave none).
    QString Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        // Focus goes to the list each time, since the keys under test are pressed on it.
        List->setFocus();
        return DialogOpenedBy([&] { QTest::keyClick(List, key, modifiers); });
    }

    MainFormFixture Fixture;
    std::unique_ptr<TMainForm> Form;
    QTreeView* List = nullptr;
};

TEST_F(MainWindowKeys, TheListHasTheFirstFocus) {
    EXPECT_EQ(QApplication::focusWidget(), List);
    // Tab from the list goes to btnAdd, the first button in focus order.
    QTest::keyClick(List, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "btnAdd");
}

TEST_F(MainWindowKeys, InsertOrCtrlNAddsEnterOrF2EditsTheSelectedAlarm) {
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Selected;  // -1: none
        const char* Opens;
    } cases[] = {
        {Qt::Key_Insert, Qt::NoModifier, -1, "添加定时"},
        {Qt::Key_N, Qt::ControlModifier, -1, "添加定时"},
        {Qt::Key_Insert, Qt::NoModifier, 1, "添加定时"},
        {Qt::Key_Return, Qt::NoModifier, 1, "编辑定时"},
        {Qt::Key_Enter, Qt::KeypadModifier, 1, "编辑定时"},
        {Qt::Key_F2, Qt::NoModifier, 1, "编辑定时"},
        {Qt::Key_Return, Qt::NoModifier, -1, ""},
        {Qt::Key_F2, Qt::NoModifier, -1, ""},
        {Qt::Key_N, Qt::NoModifier, -1, ""},
    };
    // Insert and Ctrl+N open Add with or without a selection; Return, keypad Enter and F2 open
    // Edit only on a selected row; plain N opens nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.Key | c.Modifiers).toString().toStdString() + " row " +
                     std::to_string(c.Selected));
        // The selection is cleared first so a previous case's row does not carry over.
        List->clearSelection();
        if (c.Selected >= 0) {
            SelectRow(*Form, c.Selected);
        }
        EXPECT_EQ(Press(c.Key, c.Modifiers), QString::fromUtf8(c.Opens));
    }
    EXPECT_EQ(ReadAlarms(Fixture.FilePath).size(), 3u);  // every dialog was cancelled
}

TEST_F(MainWindowKeys, DeleteAsksTheRemoveQuestionForTheSelectedRow) {
    // The first press asks no question and takes no answer, so false goes to the first question
    // and true to the second.
    Fixture.Fake->Answers = {false, true};
    QTest::keyClick(List, Qt::Key_Delete);  // no row selected: no question
    EXPECT_TRUE(Fixture.Fake->Boxes.empty());

    SelectRow(*Form, 1);
    QTest::keyClick(List, Qt::Key_Delete);
    ASSERT_EQ(Fixture.Fake->Boxes.size(), 1u);
    EXPECT_EQ(Fixture.Fake->Boxes[0].Text, "删除定时 2么？");
    EXPECT_EQ(Fixture.Fake->Boxes[0].Caption, "询问");
    // Answered no, so all three alarms remain.
    EXPECT_EQ(ReadAlarms(Fixture.FilePath).size(), 3u);

    SelectRow(*Form, 1);
    QTest::keyClick(List, Qt::Key_Delete);
    const std::vector<TAlarmData> left = ReadAlarms(Fixture.FilePath);
    ASSERT_EQ(left.size(), 2u);
    // Row 1, the 02:00:00 alarm, was removed, and 03:00:00 moved up to index 1.
    EXPECT_EQ(left[1].Time, "03:00:00");
}

TEST(MainWindowTray, TheMenuShowsTheWindowAddsAndExitsAskingFirst) {
    MainFormFixture fixture;
    WriteAlarms(fixture.FilePath, {At("01:00:00")});
    const auto form = fixture.MakeForm(true);
    auto* menu = Child<QMenu>(form.get(), "pmTray");
    QStringList texts;
    // Separators are skipped so only the three commands are compared, in menu order.
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    EXPECT_EQ(texts, QStringList({"显示主窗口", "添加定时…", "退出"}));

    form->StartHidden();
    Child<QAction>(menu, "actShowWindow")->trigger();
    // QTRY polls the event loop, since the show may happen after trigger returns.
    QTRY_VERIFY(form->isVisible());

    // The command runs once the menu has closed, before the watch for its dialog starts.
    QString opened;
    Child<QAction>(menu, "actAddAlarm")->trigger();
    WhenModalShows<TEditAlarmForm>([&opened](TEditAlarmForm* dialog) {
        opened = dialog->windowTitle();
        dialog->reject();
    });
    QTRY_COMPARE(opened, QStringLiteral("添加定时"));

    QSignalSpy terminate(form.get(), &TMainForm::TerminateRequested);
    fixture.Fake->Answers = {false, true};
    Child<QAction>(menu, "actExit")->trigger();
    // QTRY because the Exit runs once the menu has closed; size_t(1) matches the type of
    // Boxes.size().
    QTRY_COMPARE(fixture.Fake->Boxes.size(), size_t(1));
    EXPECT_EQ(fixture.Fake->Boxes[0].Text, "有定时任务，确定退出程序么？");
    EXPECT_TRUE(terminate.isEmpty());
    Child<QAction>(menu, "actExit")->trigger();
    // The second Exit is answered yes and emits the signal.
    QTRY_COMPARE(terminate.size(), 1);
}

// The 文本 column only says whether there is a text: the row's tooltip shows it and the path,
// as written (a "<" in a reminder is no markup).
TEST(MainWindowList, EachRowsTooltipShowsTheReminderTextAndThePath) {
    MainFormFixture fixture;
    TAlarmData full = MakeAlarm("2027/1/1", "01:00:00", actOpenFile, true, true, "喝水 <b>别忘</b>");
    full.Path = "/usr/bin/true";
    const TAlarmData bare = MakeAlarm("2027/1/1", "02:00:00", actNone, true, true, "");
    WriteAlarms(fixture.FilePath, {full, bare});
    const auto form = fixture.MakeForm();
    const QAbstractItemModel* model = Child<QTreeView>(form.get(), "lvAlarmList")->model();
    const auto tip = [model](int row, int column) {
        // Tooltips are HTML; turning them into plain text shows that the tag in the reminder came
        // out literally, so the row escapes it.
        return QTextDocumentFragment::fromHtml(
                   model->index(row, column).data(Qt::ToolTipRole).toString())
            .toPlainText();
    };
    EXPECT_EQ(tip(0, 0), "提示文本：喝水 <b>别忘</b>\n路径或网址：/usr/bin/true");
    EXPECT_EQ(tip(0, 7), tip(0, 0));  // the whole row
    // An alarm with no text and no path shows a placeholder for each, here in column 3.
    EXPECT_EQ(tip(1, 3), "提示文本：（无）\n路径或网址：（无）");
}

// A repeating alarm's rule shows in words in its row's tooltip; the columns stay as they are.
TEST(MainWindowList, ARepeatingRowsTooltipShowsItsRule) {
    MainFormFixture fixture;
    TAlarmData weekdays = MakeAlarm("2027/1/1", "01:00:00");
    // Type and Interval together make the rule: a list of weekdays here, and an interval of 0:45
    // below, shown as 45 minutes.
    weekdays.Type = 3;
    weekdays.Interval = "1,2,3,4,5";
    TAlarmData every = MakeAlarm("2027/1/1", "02:00:00");
    every.Type = 1;
    every.Interval = "0:45";
    WriteAlarms(fixture.FilePath, {weekdays, every});
    const auto form = fixture.MakeForm();
    const QAbstractItemModel* model = Child<QTreeView>(form.get(), "lvAlarmList")->model();
    // Eight columns show that the rule adds no column.
    EXPECT_EQ(model->columnCount(), 8);
    const auto tip = [model](int row) {
        return QTextDocumentFragment::fromHtml(model->index(row, 0).data(Qt::ToolTipRole).toString())
            .toPlainText();
    };
    EXPECT_TRUE(tip(0).endsWith("\n重复：每周一至五")) << tip(0).toStdString();
    EXPECT_TRUE(tip(1).endsWith("\n重复：每隔 45 分钟")) << tip(1).toStdString();
}

TEST(MainWindowList, AnEmptyListSaysHowToBegin) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm();
    // Shown so that isVisible reflects the label's own state.
    form->show();
    const auto* hint = Child<QLabel>(form.get(), "lblEmptyList");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "还没有定时。点“添加”新建一个。");

    WriteAlarms(fixture.FilePath, {At("01:00:00")});
    // RefreshList rereads the file, and the label follows whether the list has rows.
    form->RefreshList();
    EXPECT_FALSE(hint->isVisible());
    WriteAlarms(fixture.FilePath, {});
    form->RefreshList();
    EXPECT_TRUE(hint->isVisible());
}

TEST(MainWindowList, AfterAddTheNewRowIsInViewAndNotSelected) {
    MainFormFixture fixture;
    std::vector<TAlarmData> many;
    for (int i = 0; i < 40; ++i) {
        // Forty alarms from 01:00:00 to 01:39:00, zero-padded, more than the list shows at once.
        many.push_back(At(QStringLiteral("01:%1:00").arg(i, 2, 10, QLatin1Char('0'))));
    }
    WriteAlarms(fixture.FilePath, many);
    const auto form = fixture.MakeForm();
    form->show();
    auto* list = Child<QTreeView>(form.get(), "lvAlarmList");
    WhenModalShows<TEditAlarmForm>(
        [](TEditAlarmForm* dialog) { Click(Child<QPushButton>(dialog, "btnOK")); });
    // The dialog is accepted at its defaults.
    Click(Child<QPushButton>(form.get(), "btnAdd"));
    ASSERT_EQ(list->model()->rowCount(), 41);
    // The new alarm is the last row, index 40; its whole rectangle lying inside the viewport means
    // the list scrolled to it.
    const QModelIndex added = list->model()->index(40, 0);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(added)));
    EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
}

}  // namespace
