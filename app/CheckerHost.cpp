#include "app/CheckerHost.h"

#include <QPointer>
#include <QTimer>

#include "alarm/AlarmRepeat.h"
#include "alarm/FiringRunner.h"
#include "app/AlarmFileWatcher.h"
#include "app/CheckerClock.h"
#include "app/AlarmListColumns.h"
#include "platform/SystemBackend.h"

namespace {

// A notice about missed alarms lists at most this many; the rest are counted.
constexpr int MaxListedMissedAlarms = 20;
// On a first start, alarms due this long before it are told as passed while not running.
constexpr int FirstStartLookBackSecs = 24 * 60 * 60;

}  // namespace

TCheckerHost::TCheckerHost(TCheckerHostSettings settings, QTimer* timer, QObject* parent)
    : QObject(parent), FLastChecked(settings.AlarmFileName, settings.StateFolder) {
    FAlarm.DataFile->FileName = settings.AlarmFileName;
    FAlarm.OnError = [this](const UnicodeString& message) { Q_EMIT Notice(message); };
    FAlarm.OnMissed = [this](const std::vector<TMissedAlarm>& missed) { TellMissed(missed); };
    if (settings.FiringsAside) {
        FRunner = std::make_unique<TFiringRunner>(
            this, TFiringRunner::TCallbacks{
                      [this](const QString& message) { Q_EMIT Notice(message); },
                      [this](std::unique_ptr<TAlarmDataFile> file, int count, bool last) {
                          Saved(std::move(file), count, last);
                      }});
        FAlarm.OnFired = [this](const TFiring& firing) {
            ++FSavesInFlight;
            FRunner->Run(firing);
        };
    }
    FClock = new TCheckerClock(
        timer, [this](const QDateTime& now) { return FAlarm.NextDueToCheck(now); },
        [this] { return FAlarm.ReloadPending(); }, this);
    // Watcher and list are ready before the first pass, so that a change made while a
    // reminder of that pass is open is seen.
    FWatcher = new TAlarmFileWatcher(settings.AlarmFileName, this, settings.WatchRequest);
    connect(FWatcher, &TAlarmFileWatcher::Changed, this, &TCheckerHost::FileChanged);
    FAlarm.LoadAlarms();
    // What came due while no program ran is told by the first pass, never fired. A first
    // start looks back a day.
    const QDateTime lastRun = FLastChecked.Read();
    FAlarm.ResumeFrom(lastRun.isValid()
                          ? lastRun
                          : platform::Backend().CurrentDateTime().addSecs(-FirstStartLookBackSecs));
    FClock->ListenToSystem();
    // The first pass runs from the event loop: by then the program has connected the
    // hand-over requests and shown (or hidden) the window.
    FClock->WakeNow();
}

TCheckerHost::~TCheckerHost() = default;

int TCheckerHost::PendingSaves() const {
    return FSavesInFlight;
}

void TCheckerHost::Reload() {
    // A file that does not read leaves the list in use as it was, and checking goes on.
    FAlarm.LoadAlarms();
    FReloadFailureTold = false;
    Q_EMIT ListChanged();
    if (!FAlarm.Busy) {
        FClock->Plan();  // the next due alarm may have changed
    }
}

void TCheckerHost::TakeList(std::unique_ptr<TAlarmDataFile> read) {
    if (FSavesInFlight > 0 || !read) {
        Reload();
        return;
    }
    read->ReleaseDocument();  // the list is all the checker needs
    FAlarm.Adopt(std::move(read));
    FReloadFailureTold = false;
    Q_EMIT ListChanged();
    if (!FAlarm.Busy) {
        FClock->Plan();
    }
}

void TCheckerHost::ReloadTellingFailureOnce() {
    try {
        Reload();
    } catch (const Exception& error) {
        // Checking goes on with the list last read; the read is tried again every second
        // until it succeeds, and the user is told once.
        if (!FReloadFailureTold) {
            FReloadFailureTold = true;
            Q_EMIT Notice(
                QStringLiteral("%1\n定时列表没有更新，程序继续按上次读取的列表检查，并会自动重试。")
                    .arg(error.Message));
        }
        if (!FAlarm.Busy) {
            FClock->Plan();
        }
    }
}

void TCheckerHost::FileChanged() {
    if (FSavesInFlight > 0) {
        // Our own saves, or another writer's change that they read afresh: the list they
        // write comes back with the last of them, without a read here.
        return;
    }
    if (FReading) {
        FReadAgain = true;
        return;
    }
    ReadAside();
}

void TCheckerHost::ReadAside() {
    // A long list takes a while to read; the checker keeps checking the list in use meanwhile.
    // A reload that waits (it failed, or came during a pass) takes whatever the file holds;
    // otherwise a file that still holds what was loaded is not read again.
    FReading = true;
    FReadAgain = false;
    if (!FLink) {
        FLink = lum::TReceiverLink::Create(this);
    }
    std::optional<size_t> loaded;
    if (!FAlarm.ReloadPending()) {
        loaded = FAlarm.DataFile->LoadedContentHash();
    }
    CreateLumThread([link = FLink, self = this, name = AlarmFileName(), loaded] {
        std::unique_ptr<TAlarmDataFile> read;
        bool failed = false;
        try {
            read = loaded ? ReadAlarmFileIfChanged(name, *loaded) : ReadAlarmFile(name);
        } catch (const Exception&) {
            failed = true;  // read again where the failure is told and retried
        }
        auto file = std::make_shared<std::unique_ptr<TAlarmDataFile>>(std::move(read));
        link->Post([self, file, failed] { self->ListRead(std::move(*file), failed); });
    }, false);
}

void TCheckerHost::ListRead(std::unique_ptr<TAlarmDataFile> read, bool failed) {
    FReading = false;
    if (std::exchange(FReadAgain, false)) {
        FileChanged();  // changed again while being read: what was read may be out of date
        return;
    }
    if (FSavesInFlight > 0) {
        return;  // their list comes back with the last of them
    }
    if (failed) {
        ReloadTellingFailureOnce();
    } else if (read) {
        TakeList(std::move(read));
    }
}

void TCheckerHost::Saved(std::unique_ptr<TAlarmDataFile> file, int count, bool last) {
    FSavesInFlight -= count;
    // Only the last save's file holds every firing; an earlier one would bring fired alarms
    // back into the list until the rest are written.
    if (!last || FSavesInFlight > 0 || !file) {
        return;
    }
    FAlarm.Adopt(std::move(file));
    Q_EMIT ListChanged();
    if (!FAlarm.Busy) {
        FClock->Plan();
    }
}

void TCheckerHost::SetCountdownOpener(CountdownOpener open) {
    FOpenCountdown = std::move(open);
    FAlarm.OnCountdown = nullptr;
    if (FOpenCountdown) {
        FAlarm.OnCountdown = [this](const TFiring& firing) { StartCountdown(firing); };
    }
}

void TCheckerHost::StartCountdown(const TFiring& firing) {
    // The window may outlive the host (the program ending): its answer then goes nowhere.
    QPointer<TCheckerHost> self(this);
    FOpenCountdown(firing, FAlarm.PowerCountdownSecs, [self, firing](bool carryOut) {
        if (self) {
            self->CountdownEnded(firing, carryOut);
        }
    });
}

void TCheckerHost::CountdownEnded(TFiring firing, bool carryOut) {
    if (!carryOut) {
        return;  // as a cancelled reminder: the alarm is already saved as handled
    }
    firing.Deferred = false;
    if (FRunner) {
        FRunner->RunAction(firing);
        return;
    }
    const QString refusal = CarryOutAction(firing);
    if (!refusal.isEmpty()) {
        Q_EMIT Notice(refusal);
    }
}

void TCheckerHost::Wake() {
    if (FClock->WokeEarly()) {
        FClock->Plan();
        return;
    }
    if (FAlarm.Busy) {
        // The previous pass's reminder box is still open further up the stack; that pass
        // plans the next wake when it ends.
        FClock->Plan();
        return;
    }
    if (FAlarm.ReloadPending()) {
        ReloadTellingFailureOnce();
    }
    try {
        FAlarm.Check();
    } catch (const Exception& error) {
        Q_EMIT Notice(error.Message);
    }
    if (FAlarm.Changed) {
        Q_EMIT ListChanged();  // the list in use shows the firings at once
    }
    // Done inline, the firings' saves are on disk: read them back. Also a reload that had
    // to wait for the pass to end.
    if ((FAlarm.Changed && !FRunner) || FAlarm.ReloadPending()) {
        ReloadTellingFailureOnce();
    }
    if (!FWatcher->Watching()) {
        FileChanged();  // no news from the system: compare the file itself
    }
    FLastChecked.Write(FAlarm.LastCheckedSecond());
    const bool first = !std::exchange(FFirstPassDone, true);
    Q_EMIT PassEnded(first);
    if (StartOfSecond(platform::Backend().CurrentDateTime()) != FAlarm.LastCheckedSecond()) {
        // The pass ran into later seconds (a reminder box was open): check them at once, so
        // that what fell due meanwhile is reported now.
        FClock->WakeNow();
    } else {
        FClock->Plan();
    }
}

void TCheckerHost::TellMissed(const std::vector<TMissedAlarm>& missed) {
    QStringList lines;
    lines << (missed.front().WhileNotRunning
                  ? QStringLiteral("以下定时在本程序未运行期间到期，没有执行，仍保留在定时列表中：")
                  : QStringLiteral("以下定时到期时程序未能检查（提示框未关闭、电脑休眠或时钟被调整），"
                                   "没有执行，仍保留在定时列表中："));
    for (const TMissedAlarm& entry : missed) {
        if (lines.size() > MaxListedMissedAlarms) {
            lines << QStringLiteral("……另有 %1 个").arg(missed.size() - MaxListedMissedAlarms);
            break;
        }
        // Named by its reminder text: row numbers and times alone say little.
        lines << QStringLiteral("第 %1 行  %2 %3  %4  %5")
                     .arg(entry.Position)
                     .arg(entry.Alarm.Date, entry.Alarm.Time, ActionText(entry.Alarm.Action),
                          entry.Alarm.HintText) +
                     PassedOccurrencesWords(entry.Alarm, entry.Occurrences);
    }
    Q_EMIT Missed(missed);
    Q_EMIT Notice(lines.join(u'\n'));
}
