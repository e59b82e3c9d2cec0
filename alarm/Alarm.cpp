#include "alarm/Alarm.h"

#include <QDebug>
#include <algorithm>

#include "alarm/AlarmFileChange.h"
#include "alarm/AlarmRepeat.h"
#include "alarm/Firing.h"
#include "alarm/LocalMoment.h"
#include "alarm/ReminderDetails.h"
#include "lum/Lumbase.h"
#include "platform/DateTimeText.h"
#include "platform/SystemBackend.h"

namespace {

// Leaves Busy false however a pass ends.
class BusyScope final {
public:
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
};

// The calendar date of the alarm's date text and the time of its time text, to the second.
bool ReadAlarmTime(const TAlarmData& Data, TLumDateTime& Moment) {
    TDateTime date;
    TDateTime time;
    if (!TryStrToDateTime(Data.Date, date) || !TryStrToDateTime(Data.Time, time)) {
        return false;
    }
    Moment.Date = date;
    Moment.Time = time;
    return true;
}

// The moment an alarm set for this local date and time comes due (see LocalMoment.h).
QDateTime DueMoment(const TLumDateTime& Moment, TLocalMoments& Moments) {
    return Moments.FirstMomentReading(
        QDate(Moment.Date.Year, Moment.Date.Month, Moment.Date.Day),
        QTime(Moment.Time.Hour, Moment.Time.Minute, Moment.Time.Second));
}

}  // namespace

QDateTime StartOfSecond(const QDateTime& Moment) {
    return Moment.addMSecs(-Moment.time().msec());
}

std::optional<QDateTime> AlarmMoment(const TAlarmData& Data) {
    TLocalMoments moments;
    return AlarmMoment(Data, moments);
}

std::optional<QDateTime> AlarmMoment(const TAlarmData& Data, TLocalMoments& Moments) {
    TLumDateTime moment;
    if (!ReadAlarmTime(Data, moment)) {
        return std::nullopt;
    }
    return DueMoment(moment, Moments);
}

TAlarm::TAlarm()
    : DataFile(std::make_unique<TAlarmDataFile>()), FSound([this](const QString& Message) {
          Report(Message);
          if (!Busy) {
              FlushReports();  // found out after the pass
          }
      }) {}

TAlarm::~TAlarm() = default;

void TAlarm::LoadAlarms() {
    if (Busy) {
        // A pass is running further up the stack (its reminder box is open) and holds the
        // list: the reload waits for the pass to end.
        FReloadPending = true;
        return;
    }
    FReloadPending = true;
    DataFile = ReadAlarmFile(DataFile->FileName);
    // The list is all the checker needs: saves read the file afresh.
    DataFile->ReleaseDocument();
    FReloadPending = false;
}

void TAlarm::Adopt(std::unique_ptr<TAlarmDataFile> Written) {
    if (Busy) {
        FReloadPending = true;
        return;
    }
    Written->FileName = DataFile->FileName;  // as the user named it, a link perhaps
    DataFile = std::move(Written);
    FReloadPending = false;
}

void TAlarm::GetAlarmTime(TAlarmData* Data) {
    AlarmTime.Date = StrToDateTime(Data->Date);
    AlarmTime.Time = StrToDateTime(Data->Time);
}

void TAlarm::Check() {
    {
        BusyScope busy(Busy);
        FiredCount = 0;
        const QDateTime localNow = StartOfSecond(platform::Backend().CurrentDateTime());
        NowTime = TDateTime::FromQDateTime(localNow);
        // In UTC, as alarm moments are: comparing moments of one kind costs no conversion.
        const QDateTime now = localNow.toUTC();
        if (now != FFiredSecond) {
            FFiredSecond = now;
            FFiredThisSecond.clear();
        }
        FSeenThisPass.clear();
        // Seconds after the last pass and before this one were not checked: an enabled alarm
        // due in them was missed. A clock set back leaves no such seconds.
        const bool afterGap = FLastPassSecond.isValid() && FLastPassSecond.secsTo(now) > 1;
        const QDateTime gapStart = FLastPassSecond;
        const bool whileNotRunning = std::exchange(FResuming, false);
        FLastPassSecond = now;

        lum::TItems<TAlarmData>& items = *DataFile->Items;
        TLocalMoments moments;
        int moved = 0;     // repeating alarms moved on without firing
        int position = 0;  // in the list as the pass found it, counting from 1
        for (int i = 0; i < items.GetCount();) {
            ++position;
            TAlarmData* alarm = items.GetItem(i);
            if (!ReadAlarmTime(*alarm, AlarmTime)) {
                ReportUnreadable(position, *alarm);
                ++i;
                continue;
            }
            // Compared as moments, not clock readings: on the days the clocks change, a reading
            // may never come or come twice.
            const QDateTime moment = DueMoment(AlarmTime, moments);
            // A repeating alarm still at an occurrence that has passed (unseen, or written so
            // by someone) catches up: to now when an occurrence falls in it, else it moves on.
            std::optional<TNextOccurrence> caughtUp;
            if (alarm->Enabled && moment < now && alarm->Type != 0) {
                caughtUp = NextOccurrence(*alarm, now.addSecs(-1), moments);
            }
            if (caughtUp) {
                if (whileNotRunning || (afterGap && moment > gapStart)) {
                    FPendingMissed.push_back({position, *alarm, whileNotRunning, caughtUp->Passed});
                }
                if (caughtUp->Moment != now) {
                    MoveOn(alarm, i + 1, caughtUp->Alarm);
                    ++moved;
                    ++i;
                    continue;
                }
            } else if (afterGap && alarm->Enabled && moment > gapStart && moment < now) {
                FPendingMissed.push_back({position, *alarm, whileNotRunning});
            }
            const bool due = moment == now || caughtUp;
            if (!alarm->Enabled || !due || AlreadyFiredThisSecond(*alarm)) {
                ++i;
                continue;
            }
            const int countBefore = items.GetCount();
            DoAlarm(alarm);
            // A removed alarm's place is taken by the one behind it, which is examined next.
            if (items.GetCount() == countBefore) {
                ++i;
            }
        }
        Changed = FiredCount > 0 || moved > 0;
    }
    FlushReports();
}

void TAlarm::ResumeFrom(const QDateTime& LastChecked) {
    if (!FLastPassSecond.isValid() && LastChecked.isValid()) {
        FLastPassSecond = StartOfSecond(LastChecked).toUTC();
        FResuming = true;
    }
}

std::optional<QDateTime> TAlarm::NextDueToCheck(const QDateTime& Now) const {
    const QDateTime second = StartOfSecond(Now);
    // Before the first pass, or when the clock was set back past the last one, the current
    // second is the first one not checked.
    const bool checkedBefore = FLastPassSecond.isValid() && FLastPassSecond <= second;
    return NextDueAfter(checkedBefore ? FLastPassSecond : second.addSecs(-1));
}

std::optional<QDateTime> TAlarm::NextDueAfter(const QDateTime& After) const {
    const QDateTime after = StartOfSecond(After).toUTC();
    std::optional<QDateTime> next;
    const lum::TItems<TAlarmData>& items = *DataFile->Items;
    TLocalMoments moments;
    for (int i = 0; i < items.GetCount(); ++i) {
        const TAlarmData& alarm = *items.GetItem(i);
        if (!alarm.Enabled) {
            continue;
        }
        std::optional<QDateTime> moment = AlarmMoment(alarm, moments);
        if (moment && *moment <= after && alarm.Type != 0) {
            // A repeating alarm the checker has not moved on yet.
            if (const std::optional<TNextOccurrence> occurrence =
                    NextOccurrence(alarm, after, moments)) {
                moment = occurrence->Moment;
            }
        }
        if (moment && *moment > after && (!next || *moment < *next)) {
            next = moment;
        }
    }
    return next;
}

bool TAlarm::AlreadyFiredThisSecond(const TAlarmData& Data) {
    const auto seen = std::count(FSeenThisPass.begin(), FSeenThisPass.end(), Data);
    const auto fired = std::count(FFiredThisSecond.begin(), FFiredThisSecond.end(), Data);
    FSeenThisPass.push_back(Data);
    if (seen < fired) {
        return true;
    }
    FFiredThisSecond.push_back(Data);
    return false;
}

void TAlarm::ReportUnreadable(int Position, const TAlarmData& Data) {
    if (std::find(FReportedAlarms.begin(), FReportedAlarms.end(), Data) != FReportedAlarms.end()) {
        return;
    }
    FReportedAlarms.push_back(Data);
    Report(QStringLiteral("第 %1 个定时的日期“%2”或时间“%3”无法识别，该定时已跳过。\n文件：%4")
               .arg(Position)
               .arg(Data.Date, Data.Time, DataFile->FileName));
}

void TAlarm::DoAlarm(TAlarmData* Data) {
    lum::TItems<TAlarmData>& items = *DataFile->Items;
    int index = 0;
    while (index < items.GetCount() && items.GetItem(index) != Data) {
        ++index;
    }
    TFiring firing = FiringOf(*Data, index + 1);
    // A repeating alarm's next occurrence follows the second it fired in, however long its
    // reminder stays open.
    std::optional<TNextOccurrence> next;
    if (Data->Type != 0) {
        TLocalMoments moments;
        next = NextOccurrence(*Data, StartOfSecond(platform::Backend().CurrentDateTime()), moments);
    }
    if (Data->EnabledHint) {
        const std::unique_ptr<platform::SoundPlayer> sound = FSound.Loop(*Data, firing.Position);
        firing.Confirmed = AskReminder(*Data);
    } else {
        FSound.Once(*Data, firing.Position);
    }
    // Nobody was asked: a power action gets a countdown in which it can still be stopped.
    firing.Deferred = firing.Confirmed && !Data->EnabledHint && PowerCountdownSecs > 0 &&
                      OnCountdown && IsPowerAction(Data->Action);
    // The list in use shows the firing at once; the file follows with the save.
    if (next) {
        firing.Next = next->Alarm;
        *Data = next->Alarm;
    } else {
        firing.Removed = Data->AutoRemove;
        Data->Enabled = false;
        if (firing.Removed) {
            items.Remove(Data, true);
        }
    }
    if (firing.Deferred) {
        FPendingCountdowns.push_back(firing);
    }
    HandOver(firing);
    ++FiredCount;
}

void TAlarm::MoveOn(TAlarmData* Data, int Position, const TAlarmData& Next) {
    TFiring firing = FiringOf(*Data, Position);
    firing.Confirmed = false;  // nothing fired: no action
    firing.Next = Next;
    *Data = Next;
    HandOver(firing);
}

TFiring TAlarm::FiringOf(const TAlarmData& Data, int Position) const {
    TFiring firing;
    firing.FileName = DataFile->FileName;
    firing.Alarm = Data;
    firing.Position = Position;
    return firing;
}

void TAlarm::HandOver(const TFiring& Firing) {
    if (OnFired) {
        OnFired(Firing);
    } else {
        CarryOut(Firing);
    }
}

void TAlarm::CarryOut(const TFiring& Firing) {
    const QString refusal = CarryOutAction(Firing);
    if (!refusal.isEmpty()) {
        Report(refusal);
    }
    try {
        const TChangedAlarmFile saved = SaveFiring(Firing);
        FSaveErrorReported = false;
        if (!saved.KeptCopies.isEmpty()) {
            Report(ConflictNotice(DataFile->FileName, saved.KeptCopies));
        }
    } catch (const Exception& error) {
        if (!FSaveErrorReported) {
            FSaveErrorReported = true;
            Report(QStringLiteral("定时列表保存失败：%1").arg(error.Message));
        }
    }
}

void TAlarm::Report(const UnicodeString& Message) {
    FPendingReports.append(Message);
}

void TAlarm::FlushReports() {
    // Reported after the pass, with Busy clear, so a modal error display cannot hold up the
    // checking of later seconds.
    for (const TFiring& firing : std::exchange(FPendingCountdowns, {})) {
        OnCountdown(firing);
    }
    const QStringList reports = std::exchange(FPendingReports, {});
    for (const QString& message : reports) {
        if (OnError) {
            OnError(message);
        } else {
            qWarning().noquote() << message;
        }
    }
    const std::vector<TMissedAlarm> missed = std::exchange(FPendingMissed, {});
    if (!missed.empty()) {
        if (OnMissed) {
            OnMissed(missed);
        } else {
            qWarning() << missed.size() << "alarms were due while nothing could check them";
        }
    }
}
