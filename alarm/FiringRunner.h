#pragma once

// Carries out the slow rest of firings (Firing.h) away from the checker's thread, so that no
// answer it waits for can hold up the next pass: each action on a thread of its own (a
// logind that takes ten seconds to answer a power-off delays no other alarm's action), and
// the saves on a saver thread, in the order the alarms fired, all that wait in one save. A save that
// fails is tried again until it succeeds, and never dropped while the program runs. What
// comes of it is told on the owner's thread.

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "alarm/Firing.h"
#include "lum/LumThread.h"

class TFiringRunner final {
public:
    struct TCallbacks {
        // Something to tell the user: a refused action, a save that failed (once until one
        // succeeds again), other writers' files kept aside.
        std::function<void(const QString& Message)> Problem;
        // `Count` firings were saved; `File` is the list as written, `Last` whether no other
        // save waits.
        std::function<void(std::unique_ptr<TAlarmDataFile> File, int Count, bool Last)> Saved;
    };

    // How long the saver waits before trying a failed save again.
    static constexpr int RetryMSecs = 2000;

    // Calls come back on `receiver`'s thread, and only while it lives.
    TFiringRunner(QObject* receiver, TCallbacks callbacks);
    // Lets the save under way finish, and the ones still waiting unless the last failed.
    ~TFiringRunner();
    TFiringRunner(const TFiringRunner&) = delete;
    TFiringRunner& operator=(const TFiringRunner&) = delete;

    // The firing's action (unless cancelled or deferred) and its save.
    void Run(const TFiring& firing);
    // Only the action, on a thread of its own: a deferred one whose countdown ran out.
    void RunAction(const TFiring& firing);

private:
    void SaveLoop();

    std::shared_ptr<lum::TReceiverLink> FLink;
    TCallbacks FCallbacks;
    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<TFiring> FSaves;
    bool FStopping = false;
    std::thread FSaver;
};
