#pragma once

// A run-once worker thread that destroys itself, and a link through which a worker hands
// results to an object of the GUI thread that may be destroyed while the worker runs.

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The work of a thread: a lambda or a bound method (std::bind_front(&T::Method, object)).
using TThreadMethod = std::function<void()>;

// Runs FMethod once on a thread of its own, then deletes itself (through the event loop of
// the thread that created it). An exception thrown by the method ends the thread silently.
// A started thread must not be touched by its creator any more; one created suspended and
// never started is the creator's to delete.
class TLumThread final : public QThread {
public:
    explicit TLumThread(bool CreateSuspended);
    ~TLumThread() override;
    TLumThread(const TLumThread&) = delete;
    TLumThread& operator=(const TLumThread&) = delete;

    // Starts a thread created suspended; a second call does nothing.
    void Start();
    // Calls FMethod if it is set. The operation handed to the GUI thread when synchronised.
    void Do();

    bool Running() const { return FRunning; }
    // Threads started and not yet finished, in the whole process.
    static int RunningCount();

    TThreadMethod FMethod;
    // False: the method runs on the worker. True: it runs on the GUI thread while the worker
    // waits; the GUI thread must therefore never wait for such a thread.
    bool FSynchronize = false;

protected:
    void run() override;

private:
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

// Held (through a shared_ptr) by both a GUI-thread object and the workers it starts. The object
// detaches it in its destructor; a worker posts calls through it, and they run on the object's
// thread only while the object lives.
class TReceiverLink final {
public:
    explicit TReceiverLink(QObject* Receiver) : FReceiver(Receiver) {}
    TReceiverLink(const TReceiverLink&) = delete;
    TReceiverLink& operator=(const TReceiverLink&) = delete;

    // After this returns no call is queued any more, and queued ones are dropped with the
    // receiver.
    void Detach();
    bool Attached() const { return !FDetached; }
    // Queues the call to the receiver's thread; false when the receiver is gone.
    bool Post(std::function<void()> Call);
    // For a worker's own loops and requests: turns true when the receiver is gone.
    const std::atomic<bool>& Detached() const { return FDetached; }

private:
    std::mutex FLock;
    QObject* FReceiver;
    std::atomic<bool> FDetached{false};
};

}  // namespace lum
