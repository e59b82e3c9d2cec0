/*
 * Turns the next alarm's moment into the tray line. The date is shown in local time, with the year
 * only when it differs from now's year. The countdown uses the two largest units that fit.
 */
#include "app/NextAlarmHint.h"

namespace {

constexpr qint64 Minute = 60;
constexpr qint64 Hour = 60 * Minute;
constexpr qint64 Day = 24 * Hour;

// "<n> <unit>", then " <m> <smaller unit>" unless m is 0.
QString TwoUnits(qint64 big, const QString& bigUnit, qint64 small, const QString& smallUnit) {
    QString text = QStringLiteral("%1 %2").arg(big).arg(bigUnit);
    if (small > 0) {
        text += QStringLiteral(" %1 %2").arg(small).arg(smallUnit);
    }
    return text;
}

}  // namespace

// Integer division drops whatever is below the smaller unit. For example, 11579 s gives 11579/3600
// = 3 hours and 11579%3600/60 = 12 minutes. A `next` that is already past gives negative seconds,
// which the first test catches.
QString TimeLeftText(const QDateTime& now, const QDateTime& next) {
    const qint64 seconds = now.secsTo(next);
    if (seconds < Minute) {
        return QStringLiteral("还有不到 1 分");
    }
    QString left;
    if (seconds < Hour) {
        left = QStringLiteral("%1 分").arg(seconds / Minute);
    } else if (seconds < Day) {
        left = TwoUnits(seconds / Hour, QStringLiteral("小时"), seconds % Hour / Minute,
                        QStringLiteral("分"));
    } else {
        left = TwoUnits(seconds / Day, QStringLiteral("天"), seconds % Day / Hour,
                        QStringLiteral("小时"));
    }
    return QStringLiteral("还有 ") + left;
}

QString NextAlarmLine(const std::optional<QDateTime>& next, const QDateTime& now) {
    if (!next) {
        return QStringLiteral("没有待执行的定时");
    }
    const QDateTime local = next->toLocalTime();
    // Both moments are compared in local time, so the year test matches the year displayed.
    const QString format = local.date().year() == now.toLocalTime().date().year()
                               ? QStringLiteral("MM-dd HH:mm")
                               : QStringLiteral("yyyy-MM-dd HH:mm");
    return QStringLiteral("下一个：%1（%2）").arg(local.toString(format), TimeLeftText(now, *next));
}
