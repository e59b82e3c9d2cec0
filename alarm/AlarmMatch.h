#pragma once

// Finding again, in a freshly read list, the alarm that a row of the main window showed:
// the checker may have fired, switched off or removed alarms since the row was made.

#include "alarm/AlarmDataFile.h"
#include "lum/Lumclasses.h"

// The position of the alarm equal to `shown`: `row` itself when the alarm there is still the
// same, otherwise the nearest equal one; -1 when none is left.
int FindShownAlarm(const lum::TItems<TAlarmData>& items, const TAlarmData& shown, int row);
