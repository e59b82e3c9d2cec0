/*
 * Turns a fired alarm into its two effects. CarryOutAction asks the platform backend for a power
 * request or for opening the alarm's path, and returns a message for the user only when the
 * backend refuses. SaveFirings applies each firing's change to the current items of the alarm file
 * through ChangeAlarmFile's callback. SaveFiring is the same save for a single firing.
 */
#include "alarm/Firing.h"

#include "alarm/AlarmMatch.h"
#include "platform/SystemBackend.h"

bool IsPowerAction(int action) {
    return action == actPowerOff || action == actRestart || action == actLogOff;
}

QString CarryOutAction(const TFiring& Firing) {
    // A cancelled or deferred firing asks the backend nothing and returns an empty text, so the
    // caller sees no refusal.
    if (!Firing.Confirmed || Firing.Deferred) {
        return {};
    }
    const TAlarmData& alarm = Firing.Alarm;
    platform::SystemBackend& system = platform::Backend();
    // The result starts as a success, so an action code that matches no case yields an empty text.
    platform::SystemResult result{true, {}};
    QString request;
    switch (alarm.Action) {
        case actPowerOff:
            request = QStringLiteral("关机");
            result = system.RequestPower(platform::PowerAction::PowerOff, true);
            break;
        case actRestart:
            request = QStringLiteral("重启");
            result = system.RequestPower(platform::PowerAction::Restart, true);
            break;
        case actLogOff:
            request = QStringLiteral("注销");
            result = system.RequestPower(platform::PowerAction::LogOff, true);
            break;
        case actOpenAddress:
        case actOpenFile:
            // An address and a file take the same path: the alarm's Path goes to OpenTarget with
            // two empty strings.
            request = QStringLiteral("打开“%1”").arg(alarm.Path);
            result = system.OpenTarget(alarm.Path, QString(), QString());
            break;
        default:
            break;  // no action, or a code this program does not know
    }
    if (result.Succeeded) {
        return {};
    }
    // For the third alarm refused with no reason, the text begins "第 3 个定时" and ends with 未知.
    return QStringLiteral("第 %1 个定时（%2 %3）的动作没有完成：系统拒绝了%4请求。\n原因：%5")
        .arg(Firing.Position)
        .arg(alarm.Date, alarm.Time, request,
             result.Reason.isEmpty() ? QStringLiteral("未知") : result.Reason);
}

TChangedAlarmFile SaveFiring(const TFiring& Firing) {
    return SaveFirings({Firing});
}

TChangedAlarmFile SaveFirings(const std::vector<TFiring>& Firings) {
    // Front() needs a non-empty vector, and every firing is written to the first firing's file.
    return ChangeAlarmFile(Firings.front().FileName, [&Firings](lum::TItems<TAlarmData>& items) {
        for (const TFiring& firing : Firings) {
            // Position counts from 1 while item indexes count from 0, so position 1 is looked up
            // with index 0.
            const int at = FindShownAlarm(items, firing.Alarm, firing.Position - 1);
            if (at < 0) {
                continue;  // removed or changed by someone else meanwhile: theirs stands
            }
            // A next occurrence replaces the item and keeps it enabled; otherwise Removed deletes
            // it; otherwise the item is only switched off.
            if (firing.Next) {
                *items.GetItem(at) = *firing.Next;
            } else if (firing.Removed) {
                items.Delete(at, true);
            } else {
                items.GetItem(at)->Enabled = false;
            }
        }
    });
}
