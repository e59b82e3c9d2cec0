#pragma once

// The alarm checker: finds the alarms due in the current second and fires them.

#include <functional>
#include <memory>
#include <vector>

#include "alarm/AlarmDataFile.h"
#include "lum/LumDateTime.h"

class TAlarm final {
public:
    TAlarm();
    ~TAlarm();
    TAlarm(const TAlarm&) = delete;
    TAlarm& operator=(const TAlarm&) = delete;

    // Reads the alarm file afresh; a file error propagates to the caller.
    void LoadAlarms();
    // One pass: every enabled alarm whose date and time fall in the current second fires,
    // in list order, each at most once in that second.
    void Check();
    // Sets AlarmTime from the alarm's texts; raises EConvertError when they do not read.
    void GetAlarmTime(TAlarmData* Data);
    // Fires a due alarm: reminder, action unless cancelled, switch off, remove, save.
    void DoAlarm(TAlarmData* Data);

    bool Busy = false;
    bool Changed = false;
    TLumDateTime AlarmTime;
    TLumDateTime NowTime;
    std::unique_ptr<TAlarmDataFile> DataFile;
    int FiredCount = 0;

    // Told, after the pass that met it, about an alarm whose date or time does not read
    // (once per alarm) and about a save that failed (once until a save succeeds again).
    // Unset, the problems go to the debug output.
    std::function<void(const UnicodeString& Message)> OnError;

private:
    bool ReadAlarmTime(const TAlarmData& Data, TLumDateTime& Moment) const;
    bool AlreadyFiredThisSecond(const TAlarmData& Data);
    void ReportUnreadable(int Position, const TAlarmData& Data);
    void Report(const UnicodeString& Message);
    void FlushReports();

    // Alarms fired in the second FFiredSecond, one entry per firing (identical alarms each
    // fire): a list reloaded within that second (from a file whose save failed, or saved by
    // another command meanwhile) must not fire them again. Both lists stay a few entries long.
    TLumDateTime FFiredSecond;
    std::vector<TAlarmData> FFiredThisSecond;
    std::vector<TAlarmData> FSeenThisPass;
    // Alarms whose date or time did not read, already reported.
    std::vector<TAlarmData> FReportedAlarms;
    bool FSaveErrorReported = false;
    QStringList FPendingReports;
};
