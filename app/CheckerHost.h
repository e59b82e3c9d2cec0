#pragma once

// The checker as the program runs it, without any window: the alarm list in use (TAlarm),
// the clock that wakes it (TCheckerClock on the timer it is given), the watch on the file,
// the rules for reloading (after outside changes, retried every second after a failure, never
// under a running pass), the last checked second kept for the next start, and the notices it
// collects. The slow rest of each firing (action, save) runs on workers (TFiringRunner), so
// that nothing holds up the next pass. The main window only shows what this tells it and
// passes on its commands.

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "alarm/Alarm.h"
#include "alarm/LastCheckedStore.h"
#include "lum/LumThread.h"

class QFileSystemWatcher;
class QTimer;
class TAlarmFileWatcher;
class TCheckerClock;
class TFiringRunner;

struct TCheckerHostSettings {
    QString AlarmFileName;
    // Where the last checked second is kept; the user's state folder when empty.
    QString StateFolder;
    // Asks the system to watch the alarm file; tests pass one that refuses.
    std::function<bool(QFileSystemWatcher&, const QString&)> WatchRequest;
    // Actions and saves of firings on workers (the program), or within the pass (tests
    // that look at the fake system right after it).
    bool FiringsAside = true;
};

class TCheckerHost final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCheckerHost)

public:
    // Reads the file (its error propagates) and plans the first pass at once, so that it runs
    // from the event loop. `timer` wakes the checker; its timeouts go to Wake().
    TCheckerHost(TCheckerHostSettings settings, QTimer* timer, QObject* parent = nullptr);
    ~TCheckerHost() override;

    // One wake of the timer: a pass unless early or inside a pass, the reloads that wait,
    // and the next wake planned.
    void Wake();
    // Reloads the file now and re-plans; a file that does not read raises its error and
    // leaves the list in use as it was.
    void Reload();
    // Takes a list just read whole from the file (by a command that wrote it through
    // ChangeAlarmFile, or a read aside) as the list in use, without reading the file again;
    // while saves of firings are under way, whose list comes back later, reloads instead.
    void TakeList(std::unique_ptr<TAlarmDataFile> read);
    // A reload of the checker's own: a failure is told once and retried every second.
    void ReloadTellingFailureOnce();

    const lum::TItems<TAlarmData>& Alarms() const { return *FAlarm.DataFile->Items; }
    bool PassRunning() const { return FAlarm.Busy; }
    // Saves of fired alarms not yet written (or written and not yet taken in).
    int PendingSaves() const;
    const QString& AlarmFileName() const { return FAlarm.DataFile->FileName; }
    // The first second after `after` in which an enabled alarm of the list in use is due.
    std::optional<QDateTime> NextDueAfter(const QDateTime& after) const {
        return FAlarm.NextDueAfter(after);
    }
    // Opens, without waiting, the countdown before the power action of an alarm that fired
    // without a reminder, counting `seconds`; `done(true)` carries the action out (the user
    // chose to, or the time ran out), `done(false)` drops it, as a cancelled reminder would.
    // A countdown closed without either (the program ends) drops it too.
    using CountdownOpener = std::function<void(const TFiring& firing, int seconds,
                                               std::function<void(bool carryOut)> done)>;
    // Without an opener, or with 0 seconds, such actions are carried out at once.
    void SetCountdownOpener(CountdownOpener open);
    // Seconds of countdown before an unattended power action; 0 for none.
    void SetPowerCountdown(int seconds) { FAlarm.PowerCountdownSecs = seconds; }

Q_SIGNALS:
    // The list in use was read afresh or changed by a pass.
    void ListChanged();
    // Something to tell the user without waiting for an answer.
    void Notice(const QString& message);
    // Enabled alarms whose second passed unseen; told in a Notice as well.
    void Missed(const std::vector<TMissedAlarm>& missed);
    // A pass ended (the first one too); `first` for the first pass of this run.
    void PassEnded(bool first);

private:
    void FileChanged();
    // Reads the file on a thread of its own; what it read comes back to ListRead, null when
    // the file was unchanged or (`failed`) did not read.
    void ReadAside();
    void ListRead(std::unique_ptr<TAlarmDataFile> read, bool failed);
    void TellMissed(const std::vector<TMissedAlarm>& missed);
    void Saved(std::unique_ptr<TAlarmDataFile> file, int count, bool last);
    void StartCountdown(const TFiring& firing);
    void CountdownEnded(TFiring firing, bool carryOut);

    TAlarm FAlarm;
    TCheckerClock* FClock = nullptr;
    TAlarmFileWatcher* FWatcher = nullptr;
    std::unique_ptr<TFiringRunner> FRunner;
    TLastCheckedStore FLastChecked;
    CountdownOpener FOpenCountdown;
    // Firings handed to the runner whose save has not come back yet.
    int FSavesInFlight = 0;
    bool FReloadFailureTold = false;
    bool FFirstPassDone = false;
    // A read of the file under way after an outside change, and whether another change came
    // meanwhile (what it reads may then be out of date).
    std::shared_ptr<lum::TReceiverLink> FLink;
    bool FReading = false;
    bool FReadAgain = false;
};
