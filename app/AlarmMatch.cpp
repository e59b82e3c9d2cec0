/*
 * Finds the list item that a shown row stands for: items must match in every listed field, and of
 * the matching items the one nearest the shown row wins, or -1 when none matches.
 */
#include "app/AlarmMatch.h"

#include <cstdlib>

bool SameAlarm(const TAlarmData& a, const TAlarmData& b) {
    return a.Enabled == b.Enabled && a.Date == b.Date && a.Time == b.Time &&
           a.AutoRemove == b.AutoRemove && a.Action == b.Action && a.Type == b.Type &&
           a.Interval == b.Interval && a.Path == b.Path && a.EnabledHint == b.EnabledHint &&
           a.HintText == b.HintText && a.Music == b.Music && a.Image == b.Image;
}

int FindShownAlarm(const lum::TItems<TAlarmData>& items, const TAlarmData& shown, int row) {
    int found = -1;
    for (int i = 0; i < items.GetCount(); ++i) {
        if (SameAlarm(*items.GetItem(i), shown) &&
            (found < 0 || std::abs(i - row) < std::abs(found - row))) {
            found = i;
        }
    }
    return found;
}
