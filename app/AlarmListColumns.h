#pragma once

// The columns of the alarm list and the text of each cell, worked out from the alarm alone.
// Kept apart from the list model and free of widgets, so the command line prints the same
// texts as the main window shows without creating any GUI object.

#include <QString>
#include <Qt>

#include "alarm/AlarmDataFile.h"

struct TAlarmListColumn {
    const char16_t* Caption;
    int Width;
    Qt::Alignment Alignment;
};

// The positions of the columns in AlarmListColumns.
enum TAlarmListColumnIndex : int {
    colNumber,
    colEnabled,
    colDate,
    colTime,
    colAutoRemove,
    colAction,
    colHint,
    colText,
};

// "序号", "开启", "日期", "时间", "自动删除", "动作", "提示", "文本", in this order.
extern const TAlarmListColumn AlarmListColumns[8];

// The text of one cell; row counts from 0.
QString AlarmCellText(const TAlarmData& alarm, int row, int column);
// "无", "关机", "重启", "注销", "网址", "文件" for the codes 0 to 5; any other code "无".
QString ActionText(int action);
