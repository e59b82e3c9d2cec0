#pragma once

// The rows of the main window's alarm list: one per alarm of the file as read at the last
// refresh, with the eight column texts (AlarmListColumns.h) worked out when the view asks.

#include <QAbstractTableModel>
#include <QDateTime>
#include <optional>
#include <vector>

#include "alarm/AlarmDataFile.h"
#include "app/AlarmListColumns.h"

class TAlarmListModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAlarmListModel)

public:
    explicit TAlarmListModel(QObject* parent = nullptr);

    // Replaces every row in one reset, so the view repaints once.
    void SetAlarms(std::vector<TAlarmData> alarms);
    // Greys the rows of enabled alarms whose moment lies before `now`: they will not fire.
    void SetNow(const QDateTime& now);
    bool IsPassed(int row) const { return FPassed.at(size_t(row)); }
    // The alarm as it was when its row was made.
    const TAlarmData& AlarmAt(int row) const { return FAlarms.at(size_t(row)); }
    // The row's reminder text and path, and whether it has passed.
    QString RowToolTip(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<TAlarmData> FAlarms;
    // Each row's moment, read once per refresh; none for a disabled or unreadable alarm.
    std::vector<std::optional<QDateTime>> FMoments;
    std::vector<bool> FPassed;
};
