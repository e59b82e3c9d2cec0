#pragma once

// What a fired alarm leaves to do once its reminder is answered: the action (unless the
// reminder was cancelled) and the save of the alarm switched off or removed, or, for a
// repeating alarm, moved on to its next occurrence. A repeating alarm whose occurrences
// passed unseen is moved on the same way, as a firing without action. Both can take
// long (the system's answer, the disk, another writer's lock), so a host may carry them out
// away from the checker; alone, the checker does them itself.

#include <QString>
#include <optional>
#include <vector>

#include "alarm/AlarmDataFile.h"
#include "alarm/AlarmFileChange.h"

struct TFiring {
    QString FileName;   // the alarm file
    TAlarmData Alarm;   // as it was when it fired
    int Position = 0;   // counting from 1, as the list showed it
    bool Confirmed = true;  // the reminder was not cancelled: the action is carried out
    bool Removed = false;   // marked to be removed once fired; otherwise switched off
    // A repeating alarm as it stands at its next occurrence: written in place of the fired
    // one, which stays enabled.
    std::optional<TAlarmData> Next;
    // The action waits for a countdown that the host runs (see TAlarm::OnCountdown): only
    // the save is done now, the action later or never.
    bool Deferred = false;
};

// Power off, restart or log off: the actions that a countdown may go before.
bool IsPowerAction(int action);

// Asks the system for the firing's action; what to tell the user when the system refused it,
// an empty text otherwise (also when there is no action, it was cancelled or it is deferred).
QString CarryOutAction(const TFiring& Firing);

// Writes the firing's change onto the file as it is now, keeping what other writers changed
// meanwhile; a fired alarm that someone else removed or changed stays as they left it.
// Raises Exception naming the file when the save fails; nothing is written then.
TChangedAlarmFile SaveFiring(const TFiring& Firing);
// The same for several firings of one file, in the order they fired, in one save.
TChangedAlarmFile SaveFirings(const std::vector<TFiring>& Firings);
