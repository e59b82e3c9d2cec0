#pragma once

// A run-once worker thread that destroys itself, and the one way a worker hands a result to
// an object of the GUI thread: TReceiverLink::Post.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The work of a thread: a lambda or a bound method (std::bind_front(&T::Method, object)).
using TThreadMethod = std::function<void()>;

// Runs FMethod once on a system thread of its own, then deletes itself on that thread, so it
// is freed whichever thread created it, event loop or none. The worker holds no Qt object of
// its own: one still running when the program ends (a connection test has no time-out on
// Windows) touches nothing that is torn down before it, and ends with the process. An
// exception thrown by the method ends the thread silently (logged to "chengchuan.online").
// A started thread must not be touched by its creator any more; one created suspended and
// never started is the creator's to delete.
class TLumThread final {
public:
    explicit TLumThread(bool CreateSuspended);
    ~TLumThread();
    TLumThread(const TLumThread&) = delete;
    TLumThread& operator=(const TLumThread&) = delete;

    // Starts a thread created suspended; a second call does nothing.
    void Start();
    // Calls FMethod if it is set. The operation handed to the GUI thread when synchronised.
    void Do();

    bool Running() const { return FRunning; }
    // Threads started and not yet ended (the method returned and its object freed), in the
    // whole process.
    static int RunningCount();
    // Waits until no thread runs, at most Milliseconds; true when none does. A thread still
    // running afterwards is abandoned: it ends on its own or with the process.
    static bool WaitForAll(int Milliseconds);

    TThreadMethod FMethod;
    // False: the method runs on the worker. True: it runs on the GUI thread while the worker
    // waits; the GUI thread must therefore never wait for such a thread.
    bool FSynchronize = false;

private:
    // The thread body; owns the object from the start and frees it at the end.
    static void Run(TLumThread* Thread);
    void Execute();

    std::atomic<bool> FRunning{false};
    bool FStarted = false;
};

// Creates a suspended thread, sets FSynchronize and FMethod, starts it and returns it.
TLumThread* CreateLumThread(TThreadMethod Method, bool Synchronize);

template <class T>
TLumThread* CreateLumThread(T* Object, void (T::*Method)(), bool Synchronize) {
    return CreateLumThread([Object, Method] { (Object->*Method)(); }, Synchronize);
}

namespace lum {

// Shared by an object of the GUI thread (the receiver) and the workers it starts. A worker
// posts calls through it; they run on the receiver's thread, and only while the receiver
// lives: the link detaches itself when the receiver is destroyed, and calls still queued then
// are dropped with it. A posted call may therefore use the receiver freely:
//
//     CreateLumThread([link = FLink, self = this] {
//         const bool reachable = lum::CheckNetPass(address);  // on the worker
//         link->Post([self, reachable] { self->ProbeDone(reachable); });  // on the GUI thread
//     }, false);
class TReceiverLink final {
public:
    static std::shared_ptr<TReceiverLink> Create(QObject* Receiver);
    TReceiverLink(const TReceiverLink&) = delete;
    TReceiverLink& operator=(const TReceiverLink&) = delete;

    // Posts nothing any more from now on. Called by the receiver's destruction; a receiver may
    // call it earlier to stop its workers sooner.
    void Detach();
    bool Attached() const { return !FDetached; }
    // Queues the call to the receiver's thread; false when the receiver is gone.
    bool Post(std::function<void()> Call);
    // For a worker's own loops and requests (a cancel flag): true once the receiver is gone.
    const std::atomic<bool>& Detached() const { return FDetached; }

private:
    explicit TReceiverLink(QObject* Receiver) : FReceiver(Receiver) {}

    std::mutex FLock;
    QObject* FReceiver;
    std::atomic<bool> FDetached{false};
};

}  // namespace lum
