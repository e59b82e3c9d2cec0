#pragma once

// The alarm checker: finds the alarms due in the current second and fires them.

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "alarm/AlarmDataFile.h"
#include "alarm/AlarmSound.h"
#include "alarm/Firing.h"
#include "alarm/LocalMoment.h"
#include "lum/LumDateTime.h"

// The start of the second `Moment` lies in.
QDateTime StartOfSecond(const QDateTime& Moment);
// The moment an alarm is due, to the second, in UTC (for a local time that the clocks skip or
// repeat see LocalMoment.h); none when its date or time does not read.
std::optional<QDateTime> AlarmMoment(const TAlarmData& Data);
// The same for one of many alarms, sharing what `Moments` learnt of the local clock.
std::optional<QDateTime> AlarmMoment(const TAlarmData& Data, TLocalMoments& Moments);

// An enabled alarm whose second passed while nothing could check it.
struct TMissedAlarm {
    int Position = 0;  // counting from 1, as the list shows it
    TAlarmData Alarm;
    // Due while no program ran (since the second ResumeFrom was given), rather than during
    // a gap in this run.
    bool WhileNotRunning = false;
    // How many of its occurrences passed: more than one only for a repeating alarm, which
    // is named once and moved on to its next occurrence.
    qint64 Occurrences = 1;
};

class TAlarm final {
public:
    TAlarm();
    ~TAlarm();
    TAlarm(const TAlarm&) = delete;
    TAlarm& operator=(const TAlarm&) = delete;

    // Reads the alarm file afresh. The new list replaces the one in use only when the whole
    // file read; otherwise the error propagates, the last list keeps being checked and
    // ReloadPending() stays true until a later LoadAlarms succeeds. During a pass (Busy) the
    // list is kept and the reload left pending.
    void LoadAlarms();
    bool ReloadPending() const { return FReloadPending; }
    // Takes `Written`, the file as a save has just written it (read whole), as the list in
    // use: a reload without reading the file again. During a pass the list is kept and a
    // reload left pending instead.
    void Adopt(std::unique_ptr<TAlarmDataFile> Written);
    // One pass: every enabled alarm whose date and time fall in the current second fires,
    // in list order, each at most once in that second.
    void Check();
    // Sets AlarmTime from the alarm's texts; raises EConvertError when they do not read.
    void GetAlarmTime(TAlarmData* Data);
    // Fires a due alarm: reminder (its sound looped while the box is open, or played once
    // without a box), then switched off or removed in the list in use (a repeating alarm moved
    // on to its next occurrence instead); the action unless cancelled and the save go to
    // OnFired, or are done here when it is unset.
    void DoAlarm(TAlarmData* Data);
    // The first second after `After` in which an enabled alarm of the list is due (for a
    // repeating alarm not yet moved past `After`, its next occurrence).
    std::optional<QDateTime> NextDueAfter(const QDateTime& After) const;
    // The first second not yet checked in which an enabled alarm is due: after the last
    // pass's second, so that an alarm whose second has begun (at `Now`) but has not been
    // checked is found too; it then lies at or before `Now`.
    std::optional<QDateTime> NextDueToCheck(const QDateTime& Now) const;
    // Before the first pass: the last second checked by an earlier run of the program. The
    // first pass then reports the enabled alarms due after it as missed (WhileNotRunning),
    // without firing them.
    void ResumeFrom(const QDateTime& LastChecked);
    // The second of the last pass; invalid before the first.
    const QDateTime& LastCheckedSecond() const { return FLastPassSecond; }

    bool Busy = false;
    bool Changed = false;
    TLumDateTime AlarmTime;
    TLumDateTime NowTime;
    std::unique_ptr<TAlarmDataFile> DataFile;
    int FiredCount = 0;

    // Told, after the pass that met it, about an alarm whose date or time does not read
    // (once per alarm), about a save that failed (once until a save succeeds again), about
    // an action the system refused and about a sound that could not be played (when the
    // system finds that out after the pass, at once). Unset, the problems go to the debug
    // output.
    std::function<void(const UnicodeString& Message)> OnError;
    // Told, after a pass that follows a gap in checking (a reminder box held open, the
    // computer asleep, the clock set forward), of the enabled alarms whose second fell in the
    // gap. They never fire late and stay in the file as they are; a repeating alarm is moved
    // on to its next occurrence, and also told when its date and time had already passed
    // before the first pass.
    std::function<void(const std::vector<TMissedAlarm>& Missed)> OnMissed;
    // Takes over the slow rest of each firing (see Firing.h), so that the pass goes on at
    // once. Unset, the pass carries it out itself and reports refusals and save failures.
    std::function<void(const TFiring& Firing)> OnFired;
    // Seconds of warning before the action of an alarm that fires without a reminder and
    // powers off, restarts or logs off; 0 carries it out at once, as does an unset
    // OnCountdown.
    int PowerCountdownSecs = 0;
    // Takes over the action of such a firing (marked Deferred), after the pass that fired it,
    // to carry it out once its countdown runs out or to drop it. The save goes ahead at once
    // as for any firing.
    std::function<void(const TFiring& Firing)> OnCountdown;

private:
    bool AlreadyFiredThisSecond(const TAlarmData& Data);
    void CollectMissed(const QDateTime& Now);
    // Moves a repeating alarm whose occurrences passed unseen on to `Next`, without firing.
    void MoveOn(TAlarmData* Data, int Position, const TAlarmData& Next);
    TFiring FiringOf(const TAlarmData& Data, int Position) const;
    // To OnFired, or carried out here when it is unset.
    void HandOver(const TFiring& Firing);
    void CarryOut(const TFiring& Firing);
    void ReportUnreadable(int Position, const TAlarmData& Data);
    void Report(const UnicodeString& Message);
    void FlushReports();

    // Alarms fired in the second FFiredSecond, one entry per firing (identical alarms each
    // fire): a list reloaded within that second (from a file whose save failed, or saved by
    // another command meanwhile) must not fire them again. Both lists stay a few entries long.
    QDateTime FFiredSecond;
    std::vector<TAlarmData> FFiredThisSecond;
    std::vector<TAlarmData> FSeenThisPass;
    // Alarms whose date or time did not read, already reported.
    std::vector<TAlarmData> FReportedAlarms;
    bool FSaveErrorReported = false;
    bool FReloadPending = false;
    // The second of the last pass; the seconds after it up to the next pass were not checked.
    QDateTime FLastPassSecond;
    // Set by ResumeFrom until the first pass.
    bool FResuming = false;
    QStringList FPendingReports;
    std::vector<TMissedAlarm> FPendingMissed;
    std::vector<TFiring> FPendingCountdowns;
    // Last: its players report into the lists above until they go.
    TAlarmSound FSound;
};
