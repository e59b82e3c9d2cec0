#pragma once

// The lines under an alarm's reminder text: when it is due and what 确定 will do.

#include <QString>

#include "alarm/AlarmDataFile.h"

// "定时：<date> <time>", then for an alarm with an action what OK does: "确定后将关机。",
// "确定后将打开 <path>。" and so on.
QString ReminderDetails(const TAlarmData& alarm);

// Asks the alarm's reminder question with those lines, in a box with the product's title and
// no owner; true only on OK.
bool AskReminder(const TAlarmData& alarm);
