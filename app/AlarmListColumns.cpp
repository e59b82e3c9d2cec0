/*
 * Holds the column table and the cell texts shared by the list and the command line. Each column
 * has a caption, width and alignment. ActionText turns an action code into a word, and
 * AlarmCellText picks a cell's text by column index from the alarm and its row.
 */
#include "app/AlarmListColumns.h"

// The entries must stay in TAlarmListColumnIndex order, since those values index this array;
// adding a column means changing both.
const TAlarmListColumn AlarmListColumns[8] = {
    {u"序号", 40, Qt::AlignLeft | Qt::AlignVCenter},
    {u"开启", 50, Qt::AlignCenter},
    {u"日期", 80, Qt::AlignCenter},
    {u"时间", 80, Qt::AlignCenter},
    {u"自动删除", 80, Qt::AlignCenter},
    {u"动作", 80, Qt::AlignCenter},
    {u"提示", 50, Qt::AlignCenter},
    {u"文本", 50, Qt::AlignCenter},
};

namespace {

QString YesNo(bool value) {
    return value ? QStringLiteral("是") : QStringLiteral("否");
}

}  // namespace

QString ActionText(int action) {
    switch (action) {
        case actPowerOff:
            return QStringLiteral("关机");
        case actRestart:
            return QStringLiteral("重启");
        case actLogOff:
            return QStringLiteral("注销");
        case actOpenAddress:
            return QStringLiteral("网址");
        case actOpenFile:
            return QStringLiteral("文件");
        default:
            return QStringLiteral("无");
    }
}

QString AlarmCellText(const TAlarmData& alarm, int row, int column) {
    switch (column) {
        case colNumber:
            // Rows count from 0 and numbers from 1, so row 0 shows "1".
            return QString::asprintf("%i", row + 1);
        case colEnabled:
            return YesNo(alarm.Enabled);
        case colDate:
            return alarm.Date;
        case colTime:
            return alarm.Time;
        case colAutoRemove:
            return YesNo(alarm.AutoRemove);
        case colAction:
            return ActionText(alarm.Action);
        case colHint:
            return YesNo(alarm.EnabledHint);
        case colText:
            return YesNo(!alarm.HintText.isEmpty());  // the text itself is not shown
        // A column outside colNumber to colText gives an empty string.
        default:
            return {};
    }
}
