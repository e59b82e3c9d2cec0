// The alarm editor: its add defaults, what it loads and writes, browsing and the clock.

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include "AlarmFixtures.h"
#include "FakeBackend.h"
#include "GuiTestSupport.h"
#include "app/EditAlarmFormFM.h"
#include "app/FormBuilder.h"
#include "platform/DateTimeText.h"

using namespace guitest;
using testsupport::MakeAlarm;

namespace {

class EditAlarmForm : public ::testing::Test {
protected:
    // Sets the short date format to "yyyy/M/d" before the dialog is built, so dates written back
    // read like "2027/3/9", with no padded month or day; every Date expectation below depends on
    // it.
    EditAlarmForm() { platform::SetShortDateFormat("yyyy/M/d"); }

    // Declared before Dialog, so the fake exists when the dialog is constructed and outlives it.
    // Tests steer it through Now, Sounds, SoundFailure and Boxes, and read back what the dialog
    // did.
    testsupport::ScopedFakeBackend Fake;
    TEditAlarmForm Dialog{nullptr};

    // Looks a control up by its object name among the dialog's children, so tests reach each
    // widget as the form names it, e.g. "edtDate" or "btnOK".
    template <class T>
    T* Control(const char* name) {
        return Child<T>(&Dialog, name);
    }
    // Runs `inside` once the dialog shows, then presses OK or Cancel.
    void WhileOpen(std::function<void()> inside, bool ok) {
        // The hook must be queued before AddAlarm or EditAlarm runs the dialog modally. It runs
        // `inside` in that modal loop, then clicks btnOK or btnChange, whose click ends the call
        // that the test checks right after.
        WhenModalShows<TEditAlarmForm>([this, inside, ok](TEditAlarmForm*) {
            inside();
            Click(Control<QPushButton>(ok ? "btnOK" : "btnChange"));
        });
    }
    // Types the path into the file dialog's name box, as a user would, and accepts it.
    static void TypeAndAccept(QFileDialog* files, const QString& path) {
        // Setting the name box and invoking the accept slot by name makes the file dialog take the
        // typed path as its selection, as a typed name would, without a native dialog.
        Child<QLineEdit>(files, "fileNameEdit")->setText(path);
        QMetaObject::invokeMethod(files, "accept");
    }
    // Every field here differs from what Add starts with: disabled, no hint, no auto-remove, the
    // open-file action, and a Type 3 whose Interval "5:30" is no day list. Tests can then tell
    // which fields the dialog writes and which it keeps.
    static TAlarmData Unusual() {
        TAlarmData alarm = MakeAlarm("2027/3/9", "07:08:09", actOpenFile, false, false, "喝水");
        alarm.Enabled = false;
        alarm.Type = 3;
        alarm.Interval = "5:30";
        alarm.Path = "/usr/bin/true";
        alarm.Music = "ring.wav";
        // Image has no control on the form. An accepted dialog is expected to clear it and a
        // cancelled one to leave it, so its emptiness shows whether the record was written.
        alarm.Image = "face.png";
        return alarm;
    }
};

TEST_F(EditAlarmForm, HasItsControlsAtTheirPlaces) {
    // The whole form is pinned to a fixed 377 by 301 size, and the controls below to fixed
    // rectangles within it.
    EXPECT_EQ(Dialog.size(), QSize(377, 301));
    EXPECT_EQ(Control<QCheckBox>("crbEnabledAlarm")->geometry(), QRect(16, 8, 89, 25));
    // One-line boxes: at their designed places, grown about their middle where the font
    // needs more height than designed.
    const std::pair<const char*, QRect> boxes[] = {{"edtDate", {16, 39, 105, 18}},
                                                   {"edtTime", {135, 39, 83, 18}},
                                                   {"cbbActive", {240, 38, 123, 20}},
                                                   {"edtPath", {16, 89, 273, 18}},
                                                   {"edtHintText", {57, 154, 306, 18}},
                                                   {"cbbRepeat", {57, 188, 66, 20}},
                                                   {"edtEveryHours", {130, 188, 62, 20}},
                                                   {"edtEveryMinutes", {230, 188, 46, 20}},
                                                   {"edtMusic", {57, 222, 176, 18}}};
    // Each one-line box must sit at FittedPlace of its design and its own size hint. For example,
    // edtDate, designed at (16,39,105,18), with a hint of 23 would sit at (16,37,105,23). It must
    // also be at least a font line plus 4 pixels tall.
    for (const auto& [name, designed] : boxes) {
        SCOPED_TRACE(name);
        const QWidget* box = Control<QWidget>(name);
        EXPECT_EQ(box->geometry(), FittedPlace(designed, box->sizeHint().height()));
        EXPECT_GE(box->height(), box->fontMetrics().height() + 4);  // the line and a frame
    }
    // The labels keep clear of their boxes.
    const QLabel* pathLabel = Control<QLabel>("lbl4");
    // The path label must end above edtPath's top and start no higher than edtDate's bottom, so it
    // stays between the two rows even when the boxes grow.
    EXPECT_LE(pathLabel->geometry().bottom(), Control<QWidget>("edtPath")->y() - 1);
    EXPECT_GE(pathLabel->y(), Control<QWidget>("edtDate")->geometry().bottom());
    EXPECT_EQ(Control<QLabel>("lbl5")->geometry().center().y(),
              Control<QWidget>("edtHintText")->geometry().center().y());
    EXPECT_EQ(Control<QPushButton>("btnOpenDialog")->text(), "浏览");
    EXPECT_EQ(Control<QLabel>("lbl4")->text(), "文件路径或网址（网址用http://开头）");
    EXPECT_EQ(Control<QLabel>("lbl5")->text(), "文本");
    EXPECT_EQ(Control<QLabel>("lblRepeat")->text(), "重复");
    // The three labels of the repeat row are centred on the combo's middle line, whatever height
    // the fitted combo took.
    for (const char* label : {"lblRepeat", "lblHours", "lblMinutes"}) {
        SCOPED_TRACE(label);
        const QRect place = Control<QLabel>(label)->geometry();
        EXPECT_EQ(place.center().y(), Control<QWidget>("cbbRepeat")->geometry().center().y());
    }
    // The day boxes share the row's room with the interval, each beside the next.
    for (int day = 1; day <= 7; ++day) {
        // Boxes are named crbWeekday1 to crbWeekday7, Monday first. Day 1 sits at x=126 and each
        // next one 34 pixels further, so day 7 sits at 330. Its text is the day-1'th character of
        // the string, so crbWeekday7 shows 日.
        const QCheckBox* box = Control<QCheckBox>(("crbWeekday" + std::to_string(day)).c_str());
        EXPECT_EQ(box->geometry(), QRect(126 + (day - 1) * 34, 186, 34, 25));
        EXPECT_EQ(box->text(), QString("一二三四五六日")[day - 1]);
    }
    EXPECT_EQ(Control<QLabel>("lbl6")->geometry().center().y(),
              Control<QWidget>("edtMusic")->geometry().center().y());
    EXPECT_EQ(Control<QLabel>("lbl6")->text(), "声音");
    EXPECT_EQ(Control<QPushButton>("btnOpenMusic")->geometry(), QRect(240, 219, 59, 25));
    EXPECT_EQ(Control<QPushButton>("btnOpenMusic")->text(), "浏览");
    EXPECT_EQ(Control<QPushButton>("btnTryMusic")->geometry(), QRect(304, 219, 59, 25));
    EXPECT_EQ(Control<QPushButton>("btnTryMusic")->text(), "试听");
    EXPECT_EQ(Control<QPushButton>("btnOK")->geometry(), QRect(94, 259, 59, 25));
    EXPECT_EQ(Control<QPushButton>("btnChange")->geometry(), QRect(212, 259, 59, 25));
    // Item order is the stored Action value: the edit test compares currentIndex with actOpenFile,
    // and an action outside the list ends as index -1.
    const QStringList actions = {"无动作",   "关闭计算机",     "重启计算机",
                                 "注销用户", "打开网站或网址", "打开程序或文件"};
    QStringList items;
    for (int i = 0; i < Control<QComboBox>("cbbActive")->count(); ++i) {
        items << Control<QComboBox>("cbbActive")->itemText(i);
    }
    EXPECT_EQ(items, actions);
    QStringList repeats;
    for (int i = 0; i < Control<QComboBox>("cbbRepeat")->count(); ++i) {
        repeats << Control<QComboBox>("cbbRepeat")->itemText(i);
    }
    // The items run in the order of the stored Type, 0 to 5, as the repeat cases below pair them,
    // e.g. Type 3 with 每周.
    EXPECT_EQ(repeats, QStringList({"不重复", "每隔", "每天", "每周", "每月", "每年"}));
    // The date box's popup calendar starts its weeks on Sunday and shows no week-number column.
    QCalendarWidget* calendar = Control<QDateEdit>("edtDate")->calendarWidget();
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
}

TEST_F(EditAlarmForm, AddStartsFromTheDefaultsAndWritesTheFixedValues) {
    // The fake clock drives the defaults. The time box drops the seconds (12:34:56 shows
    // "12:34:00"), while the clock label keeps them, in dash-separated form.
    Fake->Now = QDateTime(QDate(2026, 12, 12), QTime(12, 34, 56));
    WhileOpen(
        [this] {
            EXPECT_EQ(Dialog.windowTitle(), "添加定时");
            EXPECT_EQ(Control<QDateEdit>("edtDate")->date(), QDate(2026, 12, 12));
            EXPECT_EQ(Control<QTimeEdit>("edtTime")->text(), "12:34:00");
            EXPECT_TRUE(Control<QCheckBox>("crbEnabledAlarm")->isChecked());
            EXPECT_TRUE(Control<QCheckBox>("crbEnabledHint")->isChecked());
            EXPECT_TRUE(Control<QCheckBox>("crbAutoRemove")->isChecked());
            EXPECT_EQ(Control<QComboBox>("cbbActive")->currentText(), "无动作");
            EXPECT_EQ(Control<QLineEdit>("edtPath")->text(), "");
            EXPECT_EQ(Control<QLineEdit>("edtHintText")->text(), "时间到!");
            EXPECT_EQ(Control<QLineEdit>("edtMusic")->text(), "");
            EXPECT_EQ(Control<QLabel>("lblShowTime")->text(), "2026-12-12 12:34:56");
        },
        true);
    // Add is handed a fully filled record and must overwrite all of it with the form's values.
    // Interval becomes "0:0" and Music and Image come back empty, so nothing of the old record
    // leaks into a new alarm.
    TAlarmData record = Unusual();
    ASSERT_TRUE(Dialog.AddAlarm(&record));
    EXPECT_TRUE(record.Enabled);
    EXPECT_EQ(record.Date, "2026/12/12");
    EXPECT_EQ(record.Time, "12:34:00");
    EXPECT_TRUE(record.AutoRemove);
    EXPECT_EQ(record.Action, 0);
    EXPECT_EQ(record.Type, 0);
    EXPECT_EQ(record.Interval, "0:0");
    EXPECT_EQ(record.Path, "");
    EXPECT_TRUE(record.EnabledHint);
    EXPECT_EQ(record.HintText, "时间到!");
    EXPECT_TRUE(record.Music.isEmpty());
    EXPECT_TRUE(record.Image.isEmpty());
}

// Edit loads each field into its control. A Type or Interval the row cannot show appears as 不重复
// and is written back unchanged.
TEST_F(EditAlarmForm, EditShowsTheRecordAndOkResetsTheFieldsWithoutControls) {
    // Unusual's Type and Interval are no rule this version reads: shown as 不重复, and kept.
    WhileOpen(
        [this] {
            EXPECT_EQ(Dialog.windowTitle(), "编辑定时");
            EXPECT_EQ(Control<QDateEdit>("edtDate")->date(), QDate(2027, 3, 9));
            EXPECT_EQ(Control<QTimeEdit>("edtTime")->text(), "07:08:09");
            EXPECT_FALSE(Control<QCheckBox>("crbEnabledAlarm")->isChecked());
            EXPECT_FALSE(Control<QCheckBox>("crbAutoRemove")->isChecked());
            EXPECT_FALSE(Control<QCheckBox>("crbEnabledHint")->isChecked());
            EXPECT_EQ(Control<QComboBox>("cbbActive")->currentIndex(), actOpenFile);
            EXPECT_EQ(Control<QLineEdit>("edtPath")->text(), "/usr/bin/true");
            EXPECT_EQ(Control<QLineEdit>("edtHintText")->text(), "喝水");
            EXPECT_EQ(Control<QComboBox>("cbbRepeat")->currentText(), "不重复");
            EXPECT_EQ(Control<QLineEdit>("edtMusic")->text(), "ring.wav");
        },
        true);
    // After OK, Type 3 and "5:30" come back as they went in, though the row showed 不重复. Image is
    // cleared, and the other fields keep the values loaded, as nothing was changed.
    TAlarmData record = Unusual();
    ASSERT_TRUE(Dialog.EditAlarm(&record));
    TAlarmData expected = Unusual();
    expected.Image.clear();
    EXPECT_EQ(record.Date, "2027/3/9");
    EXPECT_EQ(record.Time, "07:08:09");
    EXPECT_EQ(record.Type, 3);
    EXPECT_EQ(record.Interval, "5:30");
    EXPECT_EQ(record.Music, "ring.wav");
    EXPECT_TRUE(record.Image.isEmpty());
    EXPECT_EQ(record.Path, expected.Path);
    EXPECT_EQ(record.HintText, expected.HintText);
    EXPECT_EQ(record.Enabled, expected.Enabled);
}

// Changes made in the controls are not written when the dialog is left through btnChange.
// EditAlarm returns false and every field stays as loaded.
TEST_F(EditAlarmForm, CancelLeavesTheRecordAsItWas) {
    WhileOpen(
        [this] {
            Control<QCheckBox>("crbEnabledAlarm")->setChecked(true);
            Control<QLineEdit>("edtHintText")->setText("改了");
            Control<QComboBox>("cbbActive")->setCurrentIndex(1);
        },
        false);
    TAlarmData record = Unusual();
    EXPECT_FALSE(Dialog.EditAlarm(&record));
    EXPECT_FALSE(record.Enabled);
    EXPECT_EQ(record.HintText, "喝水");
    EXPECT_EQ(record.Action, actOpenFile);
    EXPECT_EQ(record.Music, "ring.wav");
}

// Enter on any field or on a focused 确定 accepts, on a focused 取消 cancels; Escape cancels
// wherever the focus is.
TEST_F(EditAlarmForm, EnterAcceptsAndEscapeCancelsFromEveryControl) {
    // Every field that can take focus, plus btnOK, gets two cases: Return must accept and Escape
    // must cancel.
    const char* const fields[] = {"crbEnabledAlarm", "edtDate",        "edtTime",
                                  "cbbActive",       "edtPath",        "crbEnabledHint",
                                  "crbAutoRemove",   "edtHintText",    "cbbRepeat",
                                  "edtMusic",        "btnOK"};
    struct Case {
        const char* Focus;
        Qt::Key Key;
        bool Accepted;
    };
    std::vector<Case> cases;
    for (const char* field : fields) {
        cases.push_back({field, Qt::Key_Return, true});
        cases.push_back({field, Qt::Key_Escape, false});
    }
    // Key_Enter is the keypad's key, distinct from Return, and is expected to accept as well.
    cases.push_back({"edtHintText", Qt::Key_Enter, true});  // the keypad's
    // With btnChange focused, Return presses that button, so it cancels rather than accepts.
    cases.push_back({"btnChange", Qt::Key_Return, false});
    cases.push_back({"btnChange", Qt::Key_Escape, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Focus) + (c.Key == Qt::Key_Escape ? " Escape" : " Enter"));
        // A fresh dialog for each case, so no focus or result carries over from the previous one.
        // The fixture's Dialog plays no part here.
        TEditAlarmForm dialog(nullptr);
        WhenModalShows<TEditAlarmForm>([&c](TEditAlarmForm* shown) {
            // Waits until the window is active, so the key click reaches the focused widget. A
            // failed ASSERT only returns from the lambda, leaving the dialog open.
            ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
            QWidget* focus = Child<QWidget>(shown, c.Focus);
            focus->setFocus();
            QTest::keyClick(focus, c.Key);
        });
        TAlarmData record = Unusual();
        EXPECT_EQ(dialog.EditAlarm(&record), c.Accepted);
        // Image is cleared only by an accepted dialog, so its emptiness must match the returned
        // result.
        EXPECT_EQ(record.Image.isEmpty(), c.Accepted);
    }
}

// Each action shows its own item, and choosing an item by its text stores its action.
TEST_F(EditAlarmForm, EachActionShowsItsItemAndEachItemStoresItsAction) {
    const std::pair<TAlarmAction, const char*> cases[] = {
        {actNone, "无动作"},
        {actPowerOff, "关闭计算机"},
        {actRestart, "重启计算机"},
        {actLogOff, "注销用户"},
        {actOpenAddress, "打开网站或网址"},
        {actOpenFile, "打开程序或文件"},
    };
    for (const auto& [action, text] : cases) {
        SCOPED_TRACE(text);
        // First pass: the record's action must select its own item when the dialog opens.
        WhileOpen(
            [this, text = text] {
                EXPECT_EQ(Control<QComboBox>("cbbActive")->currentText(), text);
            },
            true);
        TAlarmData shown = Unusual();
        shown.Action = action;
        ASSERT_TRUE(Dialog.EditAlarm(&shown));

        WhileOpen(
            [this, text = text] {
                QComboBox* list = Control<QComboBox>("cbbActive");
                list->setCurrentIndex(list->findText(text));
            },
            true);
        TAlarmData chosen = Unusual();
        // The record starts from a different action (actOpenFile for actNone, otherwise actNone),
        // so the stored action can only come from the item chosen by its text.
        chosen.Action = action == actNone ? actOpenFile : actNone;
        ASSERT_TRUE(Dialog.EditAlarm(&chosen));
        EXPECT_EQ(chosen.Action, action);
    }
}

// The dialog's own result decides, however it was closed.
TEST_F(EditAlarmForm, TheDialogsResultDecidesWhetherTheRecordIsFilled) {
    // accept and done(Accepted) leave the result Accepted. reject and close leave it rejected, and
    // each way is expected to decide the return value alike.
    const std::pair<const char*, std::function<void(TEditAlarmForm*)>> cases[] = {
        {"accept", [](TEditAlarmForm* dialog) { dialog->accept(); }},
        {"done(Accepted)", [](TEditAlarmForm* dialog) { dialog->done(QDialog::Accepted); }},
        {"reject", [](TEditAlarmForm* dialog) { dialog->reject(); }},
        {"close", [](TEditAlarmForm* dialog) { dialog->close(); }},
    };
    for (const auto& [name, close] : cases) {
        SCOPED_TRACE(name);
        WhenModalShows<TEditAlarmForm>([close = close](TEditAlarmForm* dialog) {
            dialog->findChild<QLineEdit*>("edtHintText")->setText("改了");
            close(dialog);
        });
        TAlarmData record = Unusual();
        const bool accepted = Dialog.EditAlarm(&record);
        // EditAlarm's return must equal the dialog's own result(), and only then is the changed
        // hint text written back.
        EXPECT_EQ(accepted, Dialog.result() == QDialog::Accepted);
        EXPECT_EQ(record.HintText, accepted ? "改了" : "喝水");
        EXPECT_EQ(accepted,
                  std::string(name).starts_with("accept") || std::string(name).starts_with("done"));
    }
}

// Action 7 lies past the six items, so no item is selected. OK then stores the combo's index, -1,
// not the 7 that came in.
TEST_F(EditAlarmForm, AnActionOutsideTheListSelectsNothingAndStoresNoAction) {
    WhileOpen([this] { EXPECT_EQ(Control<QComboBox>("cbbActive")->currentIndex(), -1); }, true);
    TAlarmData record = Unusual();
    record.Action = 7;
    ASSERT_TRUE(Dialog.EditAlarm(&record));
    EXPECT_EQ(record.Action, -1);
}

TEST_F(EditAlarmForm, ADateThatDoesNotReadFailsBeforeTheDialogShows) {
    TAlarmData record = Unusual();
    record.Date = "12-31-2027";
    // The bad date throws EConvertError from EditAlarm itself. No hook is queued, since the dialog
    // is never shown, and the record keeps its text.
    EXPECT_THROW(Dialog.EditAlarm(&record), EConvertError);
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(record.Date, "12-31-2027");
}

// Each kind of repeat shows in the row and is stored again as it was; a rule written by a
// later version, and the day a monthly or yearly rule keeps, are kept too.
TEST_F(EditAlarmForm, EachRepeatShowsInTheRowAndOkStoresItAgain) {
    // Each row pairs a stored rule with the row's text and extra boxes. "1500:0" checks that hours
    // beyond a day are kept, "31" with 2027/2/28 that a monthly day past the month's end is kept,
    // Type 9 that an unknown kind is kept, and Type 1 with "0:0" that a zero interval shows as 不重复
    // yet is stored again as Type 1.
    const struct {
        short Type;
        const char* Interval;
        const char* Date;
        const char* Shown;
        const char* Boxes;  // what else the row shows: "interval", "days" or ""
    } cases[] = {
        {0, "0:0", "2027/3/9", "不重复", ""},
        {1, "1:30", "2027/3/9", "每隔", "interval"},
        {1, "0:5", "2027/3/9", "每隔", "interval"},
        {1, "1500:0", "2027/3/9", "每隔", "interval"},
        {2, "0:0", "2027/3/9", "每天", ""},
        {3, "1,3,5", "2027/3/10", "每周", "days"},
        {4, "0:0", "2027/3/9", "每月", ""},
        {4, "31", "2027/2/28", "每月", ""},
        {5, "29", "2027/2/28", "每年", ""},
        {5, "0:0", "2027/3/9", "每年", ""},
        {9, "每两天", "2027/3/9", "不重复", ""},
        {1, "0:0", "2027/3/9", "不重复", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + " " + c.Interval);
        WhileOpen(
            [this, &c] {
                EXPECT_EQ(Control<QComboBox>("cbbRepeat")->currentText(), c.Shown);
                const std::string boxes = c.Boxes;
                // The hour and minute boxes with their labels show only for 每隔, and the weekday
                // boxes only for 每周. The others leave the row empty beside the combo.
                EXPECT_EQ(Control<QWidget>("edtEveryHours")->isVisible(), boxes == "interval");
                EXPECT_EQ(Control<QWidget>("lblMinutes")->isVisible(), boxes == "interval");
                EXPECT_EQ(Control<QWidget>("crbWeekday1")->isVisible(), boxes == "days");
            },
            true);
        TAlarmData record = Unusual();
        record.Date = c.Date;
        record.Type = c.Type;
        record.Interval = c.Interval;
        ASSERT_TRUE(Dialog.EditAlarm(&record));
        EXPECT_EQ(record.Type, c.Type);
        EXPECT_EQ(record.Interval, c.Interval);
        // The date must also come back unchanged, including a weekly date that is not among its
        // chosen days.
        EXPECT_EQ(record.Date, c.Date);
    }
}

// Each case changes only the repeat row. What OK stores must then match what the row showed,
// including the date a weekly rule moves to.
TEST_F(EditAlarmForm, WhatTheRowShowsIsWhatOkStores) {
    const struct {
        const char* Name;
        std::function<void()> Choose;
        short Type;
        const char* Interval;
        const char* Date;  // shown as 2027/3/9, a Tuesday
    } cases[] = {
        {"every 45 minutes",
         [this] {
             Control<QComboBox>("cbbRepeat")->setCurrentText("每隔");
             // Hours first, then minutes; the next case sets them the other way round. Both zero
             // still store "0:1", an interval of at least a minute.
             Control<QSpinBox>("edtEveryHours")->setValue(0);
             Control<QSpinBox>("edtEveryMinutes")->setValue(45);
         },
         1, "0:45", "2027/3/9"},
        {"an interval is at least a minute",
         [this] {
             Control<QComboBox>("cbbRepeat")->setCurrentText("每隔");
             Control<QSpinBox>("edtEveryMinutes")->setValue(0);
             Control<QSpinBox>("edtEveryHours")->setValue(0);
         },
         1, "0:1", "2027/3/9"},
        {"daily", [this] { Control<QComboBox>("cbbRepeat")->setCurrentText("每天"); },
         2, "0:0", "2027/3/9"},
        {"weekly starts on its first chosen day",
         [this] {
             // The 9th is a Tuesday, so crbWeekday2 starts checked. The clicks check Thursday,
             // uncheck Tuesday and check Saturday, storing "4,6". The date moves to the first
             // chosen day on or after the 9th, Thursday 2027/3/11.
             Control<QComboBox>("cbbRepeat")->setCurrentText("每周");
             Click(Control<QCheckBox>("crbWeekday4"));
             Click(Control<QCheckBox>("crbWeekday2"));  // the date's own, checked at first
             Click(Control<QCheckBox>("crbWeekday6"));
         },
         3, "4,6", "2027/3/11"},
        {"the last day box stays checked",
         [this] {
             Control<QComboBox>("cbbRepeat")->setCurrentText("每周");
             // Clicking the only checked box leaves it checked, so "2" is stored and the date
             // stays on that Tuesday.
             Click(Control<QCheckBox>("crbWeekday2"));
         },
         3, "2", "2027/3/9"},
        {"monthly", [this] { Control<QComboBox>("cbbRepeat")->setCurrentText("每月"); },
         4, "0:0", "2027/3/9"},
        {"yearly", [this] { Control<QComboBox>("cbbRepeat")->setCurrentText("每年"); },
         5, "0:0", "2027/3/9"},
        {"once again", [this] { Control<QComboBox>("cbbRepeat")->setCurrentText("不重复"); },
         0, "0:0", "2027/3/9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WhileOpen([&c] { c.Choose(); }, true);
        TAlarmData record = Unusual();
        // The record starts from a different Type (2 for the 不重复 case, else 0) with Interval
        // "0:0", so the expected Type can only come from the row.
        record.Type = c.Type == 0 ? 2 : 0;
        record.Interval = "0:0";
        ASSERT_TRUE(Dialog.EditAlarm(&record));
        EXPECT_EQ(record.Type, c.Type);
        EXPECT_EQ(record.Interval, c.Interval);
        EXPECT_EQ(record.Date, c.Date);
    }
}

// A monthly rule's own day goes with the date it came with: a new date brings its own day.
TEST_F(EditAlarmForm, AMonthlyRulesDayIsDroppedWithANewDate) {
    // Moving the date to 2027/3/15 drops the monthly rule's kept day "31": OK stores Interval
    // "0:0" and the new date.
    WhileOpen([this] { Control<QDateEdit>("edtDate")->setDate(QDate(2027, 3, 15)); }, true);
    TAlarmData record = Unusual();
    record.Date = "2027/2/28";
    record.Type = 4;
    record.Interval = "31";
    ASSERT_TRUE(Dialog.EditAlarm(&record));
    EXPECT_EQ(record.Interval, "0:0");
    EXPECT_EQ(record.Date, "2027/3/15");
}

TEST_F(EditAlarmForm, APastDateIsStoredAsChosen) {
    // No lower bound on the date: a day in 1999 is stored as chosen, as "1999/1/2".
    WhileOpen([this] { Control<QDateEdit>("edtDate")->setDate(QDate(1999, 1, 2)); }, true);
    TAlarmData record;
    ASSERT_TRUE(Dialog.AddAlarm(&record));
    EXPECT_EQ(record.Date, "1999/1/2");
}

TEST_F(EditAlarmForm, TheClockLabelFollowsTheClock) {
    Fake->Now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    WhileOpen(
        [this] {
            // The label reads the fake clock, with dashes and padded fields. After Now moves one
            // second, the label must catch up within 2 seconds, on its own timer.
            EXPECT_EQ(Control<QLabel>("lblShowTime")->text(), "2026-01-02 03:04:05");
            Fake->Now = Fake->Now.addSecs(1);
            EXPECT_TRUE(QTest::qWaitFor(
                [this] { return Control<QLabel>("lblShowTime")->text() == "2026-01-02 03:04:06"; },
                2000));
        },
        false);
    TAlarmData record;
    Dialog.AddAlarm(&record);
    // Checked after the dialog has closed: the timer named ShowTimeTimer is still a child of the
    // dialog and ticks every 500 ms.
    EXPECT_EQ(Control<QTimer>("ShowTimeTimer")->interval(), 500);
}

// Both 浏览 buttons: the path's and the sound's.
TEST_F(EditAlarmForm, BrowseWritesTheChosenFileAndKeepsTheTextOnCancel) {
    // Field is a pointer to the record member that the chosen path must end up in, so one loop
    // covers both browse buttons.
    const struct {
        const char* Button;
        const char* Box;
        QStringList Filters;
        const char* Name;
        QString TAlarmData::*Field;
    } cases[] = {
        // Programs carry no ".exe" here: every file comes first.
        {"btnOpenDialog", "edtPath", {"*.* (*)", "*.exe (*.exe)"}, "run.exe", &TAlarmData::Path},
        {"btnOpenMusic",
         "edtMusic",
         {"声音文件 (*.wav *.ogg *.mp3 *.flac)", "所有文件 (*)"},
         "铃声.ogg",
         &TAlarmData::Music},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        // A fresh temporary folder for each case, holding a real file, so the file dialog has
        // something to accept.
        QTemporaryDir folder;
        const QString file = folder.filePath(QString::fromUtf8(c.Name));
        testsupport::WriteFile(file, "x");
        WhileOpen(
            [this, &c, &file] {
                Control<QLineEdit>(c.Box)->setText("old");
                // First press: the file dialog is rejected, and the box must keep "old".
                WhenModalShows<QFileDialog>([](QFileDialog* files) { files->reject(); });
                Click(Control<QPushButton>(c.Button));
                EXPECT_EQ(Control<QLineEdit>(c.Box)->text(), "old");

                WhenModalShows<QFileDialog>([&c, &file](QFileDialog* files) {
                    EXPECT_EQ(files->nameFilters(), c.Filters);
                    // The dialog starts in the home folder because "old" names no existing folder,
                    // matching OpenFileFolder's rule tested below.
                    EXPECT_EQ(files->directory(), QDir::home());  // "old" names no folder
                    TypeAndAccept(files, file);
                });
                Click(Control<QPushButton>(c.Button));
                // The accepted path is written with native separators, and OK then stores that
                // same text in the record field.
                EXPECT_EQ(Control<QLineEdit>(c.Box)->text(), QDir::toNativeSeparators(file));
            },
            true);
        TAlarmData record;
        ASSERT_TRUE(Dialog.AddAlarm(&record));
        EXPECT_EQ(record.*c.Field, QDir::toNativeSeparators(file));
    }
}

// 试听 plays the sound once and turns into 停止; pressed again, at the sound's end, on a
// failure and when the dialog closes, the button is 试听 again and nothing sounds.
TEST_F(EditAlarmForm, TryPlaysOnceAndStopsWhenAskedAtTheEndAndOnClosing) {
    WhileOpen(
        [this] {
            QPushButton* tryButton = Control<QPushButton>("btnTryMusic");
            // With edtMusic empty, pressing 试听 plays nothing and the button stays 试听.
            Click(tryButton);  // no sound named: nothing to play
            EXPECT_TRUE(Fake->Sounds.empty());
            Control<QLineEdit>("edtMusic")->setText("/sounds/ring.wav");
            Click(tryButton);
            ASSERT_EQ(Fake->Sounds.size(), 1u);
            EXPECT_EQ(Fake->Sounds[0].File, "/sounds/ring.wav");
            // Loop is false: a try plays the sound once, unlike an alarm that may repeat it.
            EXPECT_FALSE(Fake->Sounds[0].Loop);
            EXPECT_EQ(tryButton->text(), "停止");
            Click(tryButton);
            EXPECT_FALSE(Fake->Sounds[0].Sounding);
            EXPECT_EQ(tryButton->text(), "试听");

            Click(tryButton);
            // EndSounding makes the fake report the sound's end, which must turn the button back
            // without a press.
            Fake->EndSounding();
            EXPECT_EQ(tryButton->text(), "试听");

            // With SoundFailure set, the fake's playback fails. The button stays 试听 and an error
            // box names the file and the reason. The box is awaited with qWaitFor, as it is
            // expected only after the click returns.
            Fake->SoundFailure = "不支持这种声音格式";
            Click(tryButton);
            EXPECT_EQ(tryButton->text(), "试听");
            ASSERT_TRUE(QTest::qWaitFor([this] { return Fake->Boxes.size() == 1; }, 2000));
            EXPECT_EQ(Fake->Boxes[0].Kind, platform::BoxKind::Error);
            EXPECT_EQ(Fake->Boxes[0].Text, "无法播放“/sounds/ring.wav”：不支持这种声音格式");
            Fake->SoundFailure.clear();
            Click(tryButton);
            // Once the failure is cleared, the next press plays again, so a failure leaves the
            // button usable.
            EXPECT_TRUE(Fake->Sounds.back().Sounding);
        },
        false);
    TAlarmData record;
    EXPECT_FALSE(Dialog.AddAlarm(&record));
    // Cancelling the dialog while sounding must stop the sound.
    EXPECT_FALSE(Fake->Sounds.back().Sounding);
}

TEST(OpenFileFolder, IsThePathsFolderWhenItExistsElseHome) {
    QTemporaryDir folder;
    const QString file = folder.filePath("doc.txt");
    testsupport::WriteFile(file, "x");
    // An existing file gives its folder, and so does a file yet to come in an existing folder. A
    // folder gives itself. Empty text, a web address, a missing folder or a relative path give the
    // home folder.
    const std::pair<QString, QString> cases[] = {
        {file, folder.path()},
        {folder.filePath("not-yet.exe"), folder.path()},  // a file to come, in a folder that is
        {folder.path(), folder.path()},
        {"", QDir::homePath()},
        {"http://example.com/", QDir::homePath()},
        {"/no/such/folder/x.exe", QDir::homePath()},
        {"relative/x.exe", QDir::homePath()},
    };
    for (const auto& [path, expected] : cases) {
        // Compared as QDir objects rather than as plain text.
        EXPECT_EQ(QDir(OpenFileFolder(path)), QDir(expected)) << path.toStdString();
    }
}

// A hint no taller than the design keeps the rectangle. A taller one grows it about the middle: 28
// against 18 adds 10, so the top moves up 5 to 34. 23 adds 5, and the top moves up 2 to 37, the
// odd pixel going below.
TEST(FittedPlace, KeepsTheDesignWhereTheFontFitsAndGrowsAboutTheMiddle) {
    EXPECT_EQ(FittedPlace({16, 39, 105, 18}, 12), QRect(16, 39, 105, 18));
    EXPECT_EQ(FittedPlace({16, 39, 105, 18}, 18), QRect(16, 39, 105, 18));
    EXPECT_EQ(FittedPlace({16, 39, 105, 18}, 28), QRect(16, 34, 105, 28));
    EXPECT_EQ(FittedPlace({16, 39, 105, 18}, 23), QRect(16, 37, 105, 23));
}

TEST(FileDialogFilters, PairsBecomeNameFilters) {
    // Text is split at "|" into description and pattern pairs. The pattern "*.*" becomes "*", and
    // in the next case the ";" between patterns becomes a space. Empty text gives no filters.
    EXPECT_EQ(FileDialogFilters("*.exe|*.exe|*.*|*.*"), QStringList({"*.exe (*.exe)", "*.* (*)"}));
    EXPECT_EQ(FileDialogFilters("图片|*.png;*.jpg"), QStringList({"图片 (*.png *.jpg)"}));
    EXPECT_EQ(FileDialogFilters(""), QStringList());
}

// Digits are read at fixed places. "07:08" gives 0 seconds, and space-padded digits read.
// Misaligned text, an hour of 24, a minute of 60, letters or trailing text each give midnight.
TEST(TimeEditText, ReadsTheDigitsAtTheirPlaces) {
    const std::pair<const char*, QTime> cases[] = {
        {"07:08:09", QTime(7, 8, 9)},
        {"23:59:59", QTime(23, 59, 59)},
        {" 7: 8: 9", QTime(7, 8, 9)},
        {"07:08", QTime(7, 8, 0)},
        {"", QTime(0, 0)},
        {"7:08:09", QTime(0, 0)},
        {"24:00:00", QTime(0, 0)},
        {"12:60:00", QTime(0, 0)},
        {"ab:cd:ef", QTime(0, 0)},
        {"07:08:09 extra", QTime(0, 0)},
    };
    for (const auto& [text, time] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TimeFromEditText(text), time);
    }
}

}  // namespace
