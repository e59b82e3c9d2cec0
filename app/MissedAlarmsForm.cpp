/*
 * Builds a modeless window of missed alarms that Add appends rows to and ShowIfPending brings
 * forward. Closing it empties the list, so Pending stays false until the next Add. Each row shows
 * the alarm's position, date, time, action and reminder text.
 */
#include "app/MissedAlarmsForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "alarm/AlarmRepeat.h"
#include "app/AlarmListColumns.h"
#include "app/FormBuilder.h"

namespace {

// Uses a placeholder when the alarm has no hint text, so the last column is never blank.
QString ReminderOf(const TAlarmData& alarm) {
    return alarm.HintText.isEmpty() ? QStringLiteral("（无提示文本）") : alarm.HintText;
}

}  // namespace

TMissedAlarmsForm::TMissedAlarmsForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    TFormBuilder form(this, QStringLiteral("MissedAlarmsForm"), QSize(480, 260));
    setWindowTitle(QStringLiteral("错过的定时"));
    // Not modal, so the main window and the checker keep working while the list is open.
    setModal(false);

    lblInfo = form.Label("lblInfo",
                         QStringLiteral("以下定时到期时没有执行，仍保留在定时列表中："), {12, 10});
    lvMissed = form.Add<QTreeWidget>("lvMissed", {12, 34, 456, 180});
    lvMissed->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("日期"),
                               QStringLiteral("时间"), QStringLiteral("动作"),
                               QStringLiteral("提示文本")});
    lvMissed->setRootIsDecorated(false);
    lvMissed->setSelectionMode(QAbstractItemView::NoSelection);
    lvMissed->header()->setStretchLastSection(true);
    // Only the first four columns get a width (250 pixels in all); the reminder column stretches
    // over the rest.
    for (const auto& [column, width] : {std::pair{0, 40}, {1, 90}, {2, 70}, {3, 50}}) {
        lvMissed->header()->resizeSection(column, width);
    }
    btnClose = form.Button("btnClose", QStringLiteral("关闭"), {393, 225, 75, 25});
    TFormBuilder::UseDialogKeys(this, btnClose);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Closed, the list is done with: the next missed alarms start a new one.
    connect(this, &QDialog::finished, lvMissed, &QTreeWidget::clear);
}

void TMissedAlarmsForm::Add(const std::vector<TMissedAlarm>& missed) {
    for (const TMissedAlarm& entry : missed) {
        const TAlarmData& alarm = entry.Alarm;
        // The reminder is followed by PassedOccurrencesWords' text for entry.Occurrences.
        const QString reminder = ReminderOf(alarm) + PassedOccurrencesWords(alarm, entry.Occurrences);
        // An item made with the tree as parent is appended last and owned by the tree; clear
        // deletes it.
        auto* item = new QTreeWidgetItem(
            lvMissed, {QString::number(entry.Position), alarm.Date, alarm.Time,
                       ActionText(alarm.Action), reminder});
        // The stretched column may cut a long reminder short, so the tooltip carries it whole.
        item->setToolTip(4, reminder);
    }
}

bool TMissedAlarmsForm::Pending() const {
    return lvMissed->topLevelItemCount() > 0;
}

// Does nothing with an empty list, so a caller can call it after every pass.
void TMissedAlarmsForm::ShowIfPending() {
    if (!Pending()) {
        return;
    }
    show();
    raise();
    activateWindow();
}
