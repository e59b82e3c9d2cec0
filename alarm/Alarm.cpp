#include "alarm/Alarm.h"

#include <QDebug>

#include "lum/Lumbase.h"
#include "platform/DateTimeText.h"
#include "platform/SystemBackend.h"

namespace {

const QString ProductTitle = QStringLiteral("澄川定时器");

// Everything that tells one alarm from another, for the bookkeeping of fired and reported
// alarms across reloads of the list.
QString AlarmKey(const TAlarmData& alarm) {
    return QStringList{alarm.Date,
                       alarm.Time,
                       QString::number(alarm.AutoRemove),
                       QString::number(alarm.Action),
                       QString::number(alarm.Type),
                       alarm.Interval,
                       alarm.Path,
                       QString::number(alarm.EnabledHint),
                       alarm.HintText,
                       alarm.Music,
                       alarm.Image}
        .join(QChar(0));
}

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

}  // namespace

TAlarm::TAlarm() : DataFile(std::make_unique<TAlarmDataFile>()) {}

TAlarm::~TAlarm() = default;

void TAlarm::LoadAlarms() {
    DataFile->Items->Clear();
    DataFile->Load();
}

bool TAlarm::ReadAlarmTime(const TAlarmData& Data, TLumDateTime& Moment) const {
    TDateTime date;
    TDateTime time;
    if (!TryStrToDateTime(Data.Date, date) || !TryStrToDateTime(Data.Time, time)) {
        return false;
    }
    Moment.Date = date;
    Moment.Time = time;
    return true;
}

void TAlarm::GetAlarmTime(TAlarmData* Data) {
    AlarmTime.Date = StrToDateTime(Data->Date);
    AlarmTime.Time = StrToDateTime(Data->Time);
}

void TAlarm::Check() {
    {
        BusyScope busy(Busy);
        FiredCount = 0;
        NowTime = TDateTime::FromQDateTime(platform::Backend().CurrentDateTime());
        if (NowTime != FFiredSecond) {
            FFiredSecond = NowTime;
            FFiredThisSecond.clear();
        }
        FSeenThisPass.clear();

        lum::TItems<TAlarmData>& items = *DataFile->Items;
        for (int i = 0; i < items.GetCount();) {
            TAlarmData* alarm = items.GetItem(i);
            if (!ReadAlarmTime(*alarm, AlarmTime)) {
                if (!FReportedAlarms.contains(AlarmKey(*alarm))) {
                    FReportedAlarms.insert(AlarmKey(*alarm));
                    Report(QStringList{
                        QStringLiteral("第 %1 个定时的日期“%2”或时间“%3”无法识别，该定时已跳过。")
                            .arg(i + 1)
                            .arg(alarm->Date, alarm->Time),
                        QStringLiteral("文件：%1").arg(DataFile->FileName)}
                               .join(u'\n'));
                }
                ++i;
                continue;
            }
            if (!alarm->Enabled || AlarmTime != NowTime || AlreadyFiredThisSecond(*alarm)) {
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
        Changed = FiredCount > 0;
    }
    FlushReports();
}

bool TAlarm::AlreadyFiredThisSecond(const TAlarmData& Data) {
    const QString key = AlarmKey(Data);
    const int seen = FSeenThisPass[key]++;
    int& fired = FFiredThisSecond[key];
    if (seen < fired) {
        return true;
    }
    ++fired;
    return false;
}

void TAlarm::DoAlarm(TAlarmData* Data) {
    const bool confirmed = !Data->EnabledHint || lum::AskBox(Data->HintText, ProductTitle, nullptr);
    if (confirmed) {
        switch (Data->Action) {
            case actPowerOff:
                lum::Shutdown(lum::EWX_POWEROFF | lum::EWX_FORCE);
                break;
            case actRestart:
                lum::Shutdown(lum::EWX_REBOOT | lum::EWX_FORCE);
                break;
            case actLogOff:
                lum::Shutdown(lum::EWX_LOGOFF | lum::EWX_FORCE);
                break;
            case actOpenAddress:
            case actOpenFile:
                lum::ShellOpen(Data->Path, QString(), QString());
                break;
            default:
                break;  // no action, or a code this program does not know
        }
    }
    Data->Enabled = false;
    if (Data->AutoRemove) {
        DataFile->Items->Remove(Data, true);
    }
    try {
        DataFile->Save();
        FSaveErrorReported = false;
    } catch (const Exception& error) {
        if (!FSaveErrorReported) {
            FSaveErrorReported = true;
            Report(QStringLiteral("定时列表保存失败：%1").arg(error.Message));
        }
    }
    ++FiredCount;
}

void TAlarm::Report(const UnicodeString& Message) {
    FPendingReports.append(Message);
}

void TAlarm::FlushReports() {
    // Reported after the pass, with Busy clear, so a modal error display cannot hold up the
    // checking of later seconds.
    const QStringList reports = std::exchange(FPendingReports, {});
    for (const QString& message : reports) {
        if (OnError) {
            OnError(message);
        } else {
            qWarning().noquote() << message;
        }
    }
}
