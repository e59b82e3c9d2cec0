// The main window's list: its columns, and how a row's alarm is found again in a file that
// changed meanwhile.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeView>

#include "AlarmFixtures.h"
#include "GuiTestSupport.h"
#include "app/AlarmListModel.h"
#include "alarm/AlarmMatch.h"

using namespace guitest;
using testsupport::MakeAlarm;

namespace {

// The header alignment is masked to its horizontal bits, so any vertical flags in the role's value
// do not count. Only the number column is left-aligned; the other seven are centred.
TEST(AlarmList, ColumnsHaveTheirCaptionsWidthsAndAlignments) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm();
    auto* list = Child<QTreeView>(form.get(), "lvAlarmList");
    const QStringList captions = {"序号",     "开启", "日期", "时间",
                                  "自动删除", "动作", "提示", "文本"};
    const int widths[] = {40, 50, 80, 80, 80, 80, 50, 50};
    ASSERT_EQ(list->model()->columnCount(), 8);
    for (int column = 0; column < 8; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(list->model()->headerData(column, Qt::Horizontal).toString(), captions[column]);
        EXPECT_EQ(list->header()->sectionSize(column), widths[column]);
        const auto alignment = Qt::Alignment(
            list->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask,
                  column == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
    }
}

// Column 5 is the action column by the caption list above. Codes 1 to 5 each have their own text,
// and every other code, including 6, 7, -1 and the largest short 32767, shows the same text as 0.
TEST(AlarmList, EveryActionCodeHasItsText) {
    const std::pair<short, const char*> cases[] = {
        {0, "无"},   {1, "关机"}, {2, "重启"}, {3, "注销"}, {4, "网址"},
        {5, "文件"}, {6, "无"},   {7, "无"},   {-1, "无"},  {32767, "无"}};
    for (const auto& [action, text] : cases) {
        SCOPED_TRACE(action);
        EXPECT_EQ(AlarmCellText(MakeAlarm("2027/1/2", "08:00:00", action), 0, 5), text);
    }
}

// Rows show the stored text unchanged: "9:5:0" is not padded. The action codes 7 and -1 show as no
// action, and a hint text of a single space still gives 是 in the last column.
TEST(AlarmList, RowsShowTheFileAsStored) {
    MainFormFixture fixture;
    TAlarmData first = MakeAlarm("2027/1/2", "08:00:00", actOpenFile, true, true, "起床");
    TAlarmData second = MakeAlarm("2027/12/31", "23:59:59", 7, false, false, "");
    second.Enabled = false;
    TAlarmData third = MakeAlarm("2027/3/4", "9:5:0", -1, false, true, " ");
    WriteAlarms(fixture.FilePath, {first, second, third});

    const auto form = fixture.MakeForm();
    const std::vector<QStringList> expected = {
        {"1", "是", "2027/1/2", "08:00:00", "是", "文件", "是", "是"},
        {"2", "否", "2027/12/31", "23:59:59", "否", "无", "否", "否"},
        {"3", "是", "2027/3/4", "9:5:0", "否", "无", "是", "是"},
    };
    EXPECT_EQ(ListRows(*form), expected);
}

// The row is selected before the file changes on disk. RefreshList must pick up the second alarm
// and clear the selection, even though row 0 still exists.
TEST(AlarmList, RefreshShowsChangesOfTheFileAndDropsTheSelection) {
    MainFormFixture fixture;
    WriteAlarms(fixture.FilePath, {MakeAlarm("2027/1/2", "08:00:00")});
    const auto form = fixture.MakeForm();
    SelectRow(*form, 0);
    WriteAlarms(fixture.FilePath,
                {MakeAlarm("2027/1/2", "08:00:00"), MakeAlarm("2027/1/3", "09:00:00")});
    form->RefreshList();
    ASSERT_EQ(ListRows(*form).size(), 2u);
    EXPECT_EQ(ListRows(*form)[1][2], "2027/1/3");
    EXPECT_TRUE(
        Child<QTreeView>(form.get(), "lvAlarmList")->selectionModel()->selectedRows().isEmpty());
}

// With no alarm file at all, the form opens with no rows, and reading the path afterwards yields
// no alarms.
TEST(AlarmList, NoFileGivesAnEmptyListAndAnEmptyFile) {
    MainFormFixture fixture;
    const auto form = fixture.MakeForm();
    EXPECT_TRUE(ListRows(*form).empty());
    EXPECT_TRUE(ReadAlarms(fixture.FilePath).empty());
}

// Row is where the alarm was shown. Expected is its index in the changed file, or -1 when no equal
// alarm is left.
struct ShownAlarmCase {
    const char* Name;
    std::vector<QString> FileTimes;  // the alarms now in the file, by time
    QString ShownTime;
    int Row;
    int Expected;
};

// In the last case, 02:00:00 sits at indexes 0 and 3, and the alarm was shown in row 2. Index 3 is
// one away and index 0 is two away, so 3 wins.
TEST(ShownAlarm, IsFoundWhereItNowIs) {
    const ShownAlarmCase cases[] = {
        {"still in its row", {"01:00:00", "02:00:00", "03:00:00"}, "02:00:00", 1, 1},
        {"moved up after a removal", {"02:00:00", "03:00:00"}, "02:00:00", 1, 0},
        {"moved down after an addition", {"00:30:00", "01:00:00", "02:00:00"}, "01:00:00", 0, 1},
        {"gone", {"01:00:00", "03:00:00"}, "02:00:00", 1, -1},
        {"empty file", {}, "02:00:00", 0, -1},
        {"nearest of two equal ones",
         {"02:00:00", "09:00:00", "09:00:00", "02:00:00"},
         "02:00:00",
         2,
         3},
    };
    for (const ShownAlarmCase& c : cases) {
        SCOPED_TRACE(c.Name);
        lum::TItems<TAlarmData> items;
        for (const QString& time : c.FileTimes) {
            items.Add(new TAlarmData(MakeAlarm("2027/1/1", time)));
        }
        EXPECT_EQ(FindShownAlarm(items, MakeAlarm("2027/1/1", c.ShownTime), c.Row), c.Expected);
    }
}

// Each change alters one of the twelve fields, and every one of them must make the copy unequal to
// the shown alarm.
TEST(ShownAlarm, DiffersInAnyFieldIsAnotherAlarm) {
    const TAlarmData shown = MakeAlarm("2027/1/1", "01:00:00", actOpenFile, true, true, "提醒");
    const std::function<void(TAlarmData&)> changes[] = {
        [](TAlarmData& a) { a.Enabled = false; },     [](TAlarmData& a) { a.Date = "2027/1/2"; },
        [](TAlarmData& a) { a.Time = "01:00:01"; },   [](TAlarmData& a) { a.AutoRemove = false; },
        [](TAlarmData& a) { a.Action = actNone; },    [](TAlarmData& a) { a.Type = 1; },
        [](TAlarmData& a) { a.Interval = "1:0"; },    [](TAlarmData& a) { a.Path = "/bin/true"; },
        [](TAlarmData& a) { a.EnabledHint = false; }, [](TAlarmData& a) { a.HintText = "别的"; },
        [](TAlarmData& a) { a.Music = "a.wav"; },     [](TAlarmData& a) { a.Image = "a.png"; },
    };
    // This proves the operator can return true at all, so the false results below come from the
    // changed field alone.
    EXPECT_TRUE(shown == shown);
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        TAlarmData other = shown;
        changes[i](other);
        EXPECT_FALSE(shown == other);
    }
}

}  // namespace
