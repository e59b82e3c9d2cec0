#pragma once

// The rows of the main window's alarm list: one per alarm of the file as read at the last
// refresh, with the eight column texts worked out when the view asks for them.

#include <QAbstractTableModel>
#include <vector>

#include "alarm/AlarmDataFile.h"

struct TAlarmListColumn {
    const char16_t* Caption;
    int Width;
    Qt::Alignment Alignment;
};

// "序号", "开启", "日期", "时间", "自动删除", "动作", "提示", "文本", in this order.
extern const TAlarmListColumn AlarmListColumns[8];

// The text of one cell; row counts from 0.
QString AlarmCellText(const TAlarmData& alarm, int row, int column);
// "无", "关机", "重启", "注销", "网址", "文件" for the codes 0 to 5; any other code "无".
QString ActionText(int action);

class TAlarmListModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAlarmListModel)

public:
    explicit TAlarmListModel(QObject* parent = nullptr);

    // Replaces every row in one reset, so the view repaints once.
    void SetAlarms(std::vector<TAlarmData> alarms);
    // The alarm as it was when its row was made.
    const TAlarmData& AlarmAt(int row) const { return FAlarms.at(size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<TAlarmData> FAlarms;
};
