/*
 * Serves the alarm list to a table view. SetAlarms replaces the alarms and works out, once, the
 * moment of each enabled alarm that does not repeat. SetNow compares those moments with the
 * current second and signals only the rows whose passed state changed. Data and headerData take
 * text and alignment from the shared column table and gray the passed rows, and RowToolTip adds
 * the hint text, path, repeat rule and a passed notice.
 */
#include "app/AlarmListModel.h"

#include <QColor>

#include "alarm/Alarm.h"
#include "alarm/AlarmRepeat.h"

TAlarmListModel::TAlarmListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TAlarmListModel::SetAlarms(std::vector<TAlarmData> alarms) {
    beginResetModel();
    FAlarms = std::move(alarms);
    FMoments.clear();
    FMoments.reserve(FAlarms.size());
    // One TLocalMoments serves the whole reset, so its per-day offsets are shared across alarms
    // and dropped afterwards.
    TLocalMoments moments;
    for (const TAlarmData& alarm : FAlarms) {
        // A repeating alarm never passes for good: the checker moves it on.
        const bool passes = alarm.Enabled && !RepeatRuleOf(alarm).Repeats();
        // FMoments and FPassed stay parallel to FAlarms, with one entry per row.
        FMoments.push_back(passes ? AlarmMoment(alarm, moments) : std::nullopt);
    }
    // Every row starts as not passed; the next SetNow marks the passed ones and signals them.
    FPassed.assign(FAlarms.size(), false);
    endResetModel();
}

void TAlarmListModel::SetNow(const QDateTime& now) {
    // A moment passes once its whole second is over.
    const QDateTime secondStart = StartOfSecond(now).toUTC();  // as the moments are
    int first = -1;
    int last = -1;
    for (size_t row = 0; row < FAlarms.size(); ++row) {
        const bool passed = FMoments[row] && *FMoments[row] < secondStart;
        if (passed != FPassed[row]) {
            FPassed[row] = passed;
            // One signal spans the first to the last changed row, so changes at rows 2 and 7
            // refresh rows 2 to 7.
            first = first < 0 ? int(row) : first;
            last = int(row);
        }
    }
    if (first >= 0) {
        // Only the colour and the tip depend on being passed, so display text is not re-read.
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1),
                           {Qt::ForegroundRole, Qt::ToolTipRole});
    }
}

QString TAlarmListModel::RowToolTip(int row) const {
    // The list shows only whether there is a text (文本 是/否); the tip shows it, and the path.
    const TAlarmData& alarm = AlarmAt(row);
    const QString none = QStringLiteral("（无）");
    QStringList lines = {
        QStringLiteral("提示文本：%1").arg(alarm.HintText.isEmpty() ? none : alarm.HintText),
        QStringLiteral("路径或网址：%1").arg(alarm.Path.isEmpty() ? none : alarm.Path)};
    if (RepeatRuleOf(alarm).Repeats()) {
        lines << QStringLiteral("重复：%1").arg(RepeatWords(alarm));
    }
    if (IsPassed(row)) {
        lines << QStringLiteral("该定时的时间已过，不会再执行。");
    }
    // Plain text: a reminder's own "<" must not turn into markup.
    return lines.join(u'\n').toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

int TAlarmListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: child indexes have no rows.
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
    if (role == Qt::ToolTipRole) {
        return RowToolTip(index.row());
    }
    // Passed rows turn gray; any other row keeps the view's own colour.
    if (role == Qt::ForegroundRole && IsPassed(index.row())) {
        return QColor(Qt::gray);
    }
    return {};
}

QVariant TAlarmListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical and out-of-range headers return nothing, leaving them to the view's defaults.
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
