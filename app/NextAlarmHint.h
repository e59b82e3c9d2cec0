#pragma once

// The tray icon's line about the next alarm, under the date and time.

#include <QDateTime>
#include <QString>
#include <optional>

// "下一个：12-14 08:30（还有 3 小时 12 分）" for the next enabled alarm's moment `next`, seen
// at `now` (the year is shown too when it is not now's); "没有待执行的定时" when there is none.
QString NextAlarmLine(const std::optional<QDateTime>& next, const QDateTime& now);

// The time from `now` to `next`, counted down to whole minutes: "还有 5 分",
// "还有 3 小时 12 分", "还有 2 天 3 小时", and "还有不到 1 分" for less than a minute.
QString TimeLeftText(const QDateTime& now, const QDateTime& next);
