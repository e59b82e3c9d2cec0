#include "app/AlarmListModel.h"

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
