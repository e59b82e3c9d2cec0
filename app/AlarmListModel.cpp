#include "app/AlarmListModel.h"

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
        case 0:
            return QString::asprintf("%i", row + 1);
        case 1:
            return YesNo(alarm.Enabled);
        case 2:
            return alarm.Date;
        case 3:
            return alarm.Time;
        case 4:
            return YesNo(alarm.AutoRemove);
        case 5:
            return ActionText(alarm.Action);
        case 6:
            return YesNo(alarm.EnabledHint);
        case 7:
            return YesNo(!alarm.HintText.isEmpty());  // the text itself is not shown
        default:
            return {};
    }
}

TAlarmListModel::TAlarmListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TAlarmListModel::SetAlarms(std::vector<TAlarmData> alarms) {
    beginResetModel();
    FAlarms = std::move(alarms);
    endResetModel();
}

int TAlarmListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FAlarms.size());
}

int TAlarmListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::size(AlarmListColumns));
}

QVariant TAlarmListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return AlarmCellText(AlarmAt(index.row()), index.row(), index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        return int(AlarmListColumns[index.column()].Alignment);
    }
    return {};
}

QVariant TAlarmListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return QString::fromUtf16(AlarmListColumns[section].Caption);
    }
    if (role == Qt::TextAlignmentRole) {
        return int(AlarmListColumns[section].Alignment);
    }
    return {};
}
