/*
 * Keeps, over one full scan, the equal alarm nearest `row`; on a tie the earlier position wins.
 */
#include "alarm/AlarmMatch.h"

#include <cstdlib>

int FindShownAlarm(const lum::TItems<TAlarmData>& items, const TAlarmData& shown, int row) {
    int found = -1;
    for (int i = 0; i < items.GetCount(); ++i) {
        if (*items.GetItem(i) == shown &&
            (found < 0 || std::abs(i - row) < std::abs(found - row))) {
            found = i;
        }
    }
    return found;
}
