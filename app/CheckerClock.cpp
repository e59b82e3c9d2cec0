#include "app/CheckerClock.h"

#include <QTimer>
#include <algorithm>

#include "alarm/Alarm.h"
#include "platform/SystemBackend.h"
#include "platform/SystemEvents.h"

namespace {

// How far into its second a wake is planned: late enough that the clock reads the new
// second, early enough that an alarm's action starts at once.
constexpr qint64 WakeOffsetMSecs = 2;
constexpr qint64 RetryMSecs = 1000;
// A long sleep can end several milliseconds late (an idle processor, or a virtual machine's,
// is slow to wake), a short one hardly ever: a due alarm is approached by a first wake this
// long before it, which finds itself early and sleeps the short rest.
constexpr qint64 ApproachMSecs = 50;

QDateTime StartOfNextMinute(const QDateTime& moment) {
    const QTime time = moment.time();
    return moment.addMSecs(-(time.second() * 1000 + time.msec())).addSecs(60);
}

QDateTime NextWakeSecond(const QDateTime& now, const std::optional<QDateTime>& nextDue) {
    QDateTime wake = StartOfNextMinute(now);
    // Alarm moments are whole seconds.
    if (nextDue && *nextDue > StartOfSecond(now) && *nextDue < wake) {
        wake = *nextDue;
    }
    return wake;
}

}  // namespace

qint64 MSecsToNextWake(const QDateTime& now, const std::optional<QDateTime>& nextDue,
                       bool retrying) {
    if (nextDue && *nextDue <= StartOfSecond(now)) {
        return 0;  // its second has begun and has not been checked
    }
    const QDateTime wake = NextWakeSecond(now, nextDue);
    qint64 sleep = now.msecsTo(wake) + WakeOffsetMSecs;
    if (nextDue && wake == *nextDue && sleep > 2 * ApproachMSecs) {
        sleep -= ApproachMSecs;
    }
    if (retrying) {
        sleep = std::min(sleep, RetryMSecs);
    }
    return std::max<qint64>(sleep, 0);
}

TCheckerClock::TCheckerClock(QTimer* timer, NextDueFunction nextDue,
                             std::function<bool()> retrying, QObject* parent)
    : QObject(parent),
      FTimer(timer),
      FNextDue(std::move(nextDue)),
      FRetrying(std::move(retrying)) {
    FTimer->setSingleShot(true);
    FTimer->setTimerType(Qt::PreciseTimer);
}

TCheckerClock::~TCheckerClock() = default;

void TCheckerClock::Plan() {
    const QDateTime now = platform::Backend().CurrentDateTime();
    const std::optional<QDateTime> nextDue = FNextDue(now);
    const bool retrying = FRetrying();
    // A retry wakes before the planned second on purpose, and a wake at once is not planned
    // for a later second: neither is early.
    const bool atOnce = nextDue && *nextDue <= StartOfSecond(now);
    FPlannedSecond = retrying || atOnce ? QDateTime() : NextWakeSecond(now, nextDue);
    // QTimer counts in int milliseconds; a minute is the longest sleep anyway.
    FTimer->start(int(MSecsToNextWake(now, nextDue, retrying)));
}

void TCheckerClock::WakeNow() {
    FPlannedSecond = QDateTime();
    FTimer->start(0);
}

bool TCheckerClock::WokeEarly() const {
    if (!FPlannedSecond.isValid()) {
        return false;
    }
    const qint64 early = platform::Backend().CurrentDateTime().msecsTo(FPlannedSecond);
    return early > 0 && early < 1000;
}

void TCheckerClock::ListenToSystem() {
    FSystemEvents = platform::ListenToSystemEvents([this] { WakeNow(); }, [this] { WakeNow(); });
}
