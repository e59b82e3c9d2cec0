#include "alarm/Alarm.h"

#include <QDebug>
#include <algorithm>

#include "alarm/ProductTitle.h"
#include "lum/Lumbase.h"
#include "platform/DateTimeText.h"
#include "platform/SystemBackend.h"

namespace {

const QString ProductTitle = ProductTitleText.toString();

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
                ReportUnreadable(i + 1, *alarm);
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
