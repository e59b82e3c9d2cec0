/*
 * Runs each firing's action on a thread of its own and queues its save in FSaves for the one saver
 * thread started in the constructor. FLock guards FSaves and FStopping, and FWake wakes the saver
 * for a new save or for the stop. Results are posted through FLink, so the callbacks run on the
 * receiver's thread. The destructor sets FStopping, wakes the saver and joins it.
 */
#include "alarm/FiringRunner.h"

#include <QDebug>
#include <chrono>

TFiringRunner::TFiringRunner(QObject* receiver, TCallbacks callbacks)
    : FLink(lum::TReceiverLink::Create(receiver)),
      FCallbacks(std::move(callbacks)),
      FSaver([this] { SaveLoop(); }) {}

TFiringRunner::~TFiringRunner() {
    {
        std::lock_guard<std::mutex> guard(FLock);
        FStopping = true;
    }
    FWake.notify_all();
    // Blocks until the saver empties the queue, or until its return right after a stop that found
    // the last save failing.
    FSaver.join();
}

void TFiringRunner::Run(const TFiring& firing) {
    // The action starts before the save is queued, so a slow save never delays it.
    RunAction(firing);
    {
        std::lock_guard<std::mutex> guard(FLock);
        FSaves.push_back(firing);
    }
    FWake.notify_all();
}

void TFiringRunner::RunAction(const TFiring& firing) {
    if (!firing.Confirmed || firing.Deferred || firing.Alarm.Action == actNone) {
        return;
    }
    // The lambda captures copies and not this, so it touches no member of the runner.
    CreateLumThread([link = FLink, callbacks = FCallbacks, firing] {
        const QString refusal = CarryOutAction(firing);
        if (!refusal.isEmpty()) {
            link->Post([callbacks, refusal] { callbacks.Problem(refusal); });
        }
    }, false);
}

void TFiringRunner::SaveLoop() {
    // True after a failed save until one succeeds; it limits the notice to one per run of failures
    // and lets a stop skip the retries.
    bool failing = false;
    std::unique_lock<std::mutex> guard(FLock);
    for (;;) {
        FWake.wait(guard, [this] { return FStopping || !FSaves.empty(); });
        // Nothing queued after a wake means a stop. Stopping while failing gives up on the queue
        // and logs its size.
        if (FSaves.empty() || (FStopping && failing)) {
            if (!FSaves.empty()) {
                qWarning() << FSaves.size() << "fired alarms could not be saved as switched off";
            }
            return;
        }
        // Every firing that waits goes into one save; each stays queued until it is written.
        const std::vector<TFiring> firings(FSaves.begin(), FSaves.end());
        guard.unlock();
        QString failure;
        std::unique_ptr<TAlarmDataFile> written;
        QStringList kept;
        try {
            TChangedAlarmFile saved = SaveFirings(firings);
            written = std::move(saved.File);
            written->ReleaseDocument();  // here rather than on the checker's thread
            kept = saved.KeptCopies;
        } catch (const Exception& error) {
            failure = error.Message;
        }
        guard.lock();
        if (failure.isEmpty()) {
            // Only the saved front is erased. If two were saved while a third arrived, one stays
            // and last is false.
            FSaves.erase(FSaves.begin(), FSaves.begin() + qsizetype(firings.size()));
            const bool last = FSaves.empty();
            failing = false;
            // The unique_ptr goes into a shared_ptr so the posted lambda stays copyable.
            auto file = std::make_shared<std::unique_ptr<TAlarmDataFile>>(std::move(written));
            FLink->Post([callbacks = FCallbacks, file, count = int(firings.size()), last, kept,
                         name = firings.front().FileName] {
                if (!kept.isEmpty()) {
                    callbacks.Problem(ConflictNotice(name, kept));
                }
                callbacks.Saved(std::move(*file), count, last);
            });
            continue;
        }
        // Only the first failure in a row is reported.
        if (!failing) {
            failing = true;
            FLink->Post([callbacks = FCallbacks, failure] {
                callbacks.Problem(
                    QStringLiteral("定时列表保存失败：%1\n已执行的定时会在程序内保持关闭，并会自动重试保存。")
                        .arg(failure));
            });
        }
        // Waits 2000 ms, or less if a stop comes; the next pass retries with everything queued by
        // then.
        FWake.wait_for(guard, std::chrono::milliseconds(RetryMSecs),
                       [this] { return FStopping; });
    }
}
