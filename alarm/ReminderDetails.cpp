/*
 * Builds the detail lines under a reminder and asks it. WhatOkDoes maps the action code to a
 * sentence, ReminderDetails puts that sentence under the due date and time, and AskReminder passes
 * the result with the hint text to lum::ReminderBox.
 */
#include "alarm/ReminderDetails.h"

#include "alarm/ProductTitle.h"
#include "lum/Lumbase.h"

namespace {

// What OK leads to; empty for no action (and for codes outside the list, which do nothing).
QString WhatOkDoes(const TAlarmData& alarm) {
    switch (alarm.Action) {
        case actPowerOff:
            return QStringLiteral("确定后将关机。");
        case actRestart:
            return QStringLiteral("确定后将重启计算机。");
        case actLogOff:
            return QStringLiteral("确定后将注销用户。");
        case actOpenAddress:
        case actOpenFile:
            return QStringLiteral("确定后将打开 %1。").arg(alarm.Path);
        default:
            return {};
    }
}

}  // namespace

QString ReminderDetails(const TAlarmData& alarm) {
    QString details = QStringLiteral("定时：%1 %2").arg(alarm.Date, alarm.Time);
    const QString ok = WhatOkDoes(alarm);
    // With no action, or an unknown code, the details are the single 定时 line.
    if (!ok.isEmpty()) {
        details += u'\n' + ok;
    }
    return details;
}

bool AskReminder(const TAlarmData& alarm) {
    return lum::ReminderBox(alarm.HintText, ReminderDetails(alarm), ProductTitleText.toString());
}
