#pragma once

// When the checker timer wakes. Instead of ticking for ever, it sleeps until the start of the
// second in which the next alarm is due (a few milliseconds into it), and otherwise only for
// the tray hint's next minute; while a reload of the alarm file that failed is retried, every
// second. A wake that comes early (on purpose, shortly before a due alarm, or because the
// wall clock runs behind the timer) sleeps the rest; a clock set or a resume from sleep wakes
// it at once.

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
namespace platform {
class SystemEvents;
}

// How long to sleep from `now` until the next wake: `nextDue` is the moment of the next due
// alarm not yet checked, if any (at once when its second has begun); `retrying` asks for a
// wake within a second.
qint64 MSecsToNextWake(const QDateTime& now, const std::optional<QDateTime>& nextDue,
                       bool retrying);

class TCheckerClock final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCheckerClock)

public:
    using NextDueFunction = std::function<std::optional<QDateTime>(const QDateTime& now)>;

    // Drives `timer` (single shot, precise). `nextDue` answers, for the current moment, the
    // next due moment not yet checked; `retrying` tells whether a reload waits to be tried again.
    TCheckerClock(QTimer* timer, NextDueFunction nextDue, std::function<bool()> retrying,
                  QObject* parent = nullptr);
    ~TCheckerClock() override;

    // Sleeps until the next wake that the alarms and the minute call for.
    void Plan();
    // Wakes at once (after a clock change, a resume, a pass that ran into later seconds).
    void WakeNow();
    // True when the timer fired within a second before the second it was planned for: sleep
    // the rest, and no pass.
    bool WokeEarly() const;
    // Also wake at once when the system clock is set or the computer resumes.
    void ListenToSystem();

private:
    QTimer* FTimer;
    NextDueFunction FNextDue;
    std::function<bool()> FRetrying;
    QDateTime FPlannedSecond;
    std::unique_ptr<platform::SystemEvents> FSystemEvents;
};
