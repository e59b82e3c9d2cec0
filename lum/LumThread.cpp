#include "lum/LumThread.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <thread>

#include "lum/LumLog.h"
#include "platform/BaseTypes.h"

namespace {

// The threads that run. Made once and never destroyed: a thread that outlives main() (and
// with it every static object) still finds it when it ends.
struct ThreadRegistry {
    std::mutex Lock;
    std::condition_variable AllEnded;
    int Running = 0;

    void Started() {
        const std::lock_guard<std::mutex> lock(Lock);
        ++Running;
    }
    void Ended() {
        const std::lock_guard<std::mutex> lock(Lock);
        if (--Running == 0) {
            AllEnded.notify_all();
        }
    }
};

ThreadRegistry& Registry() {
    static auto* const registry = new ThreadRegistry;
    return *registry;
}

}  // namespace

TLumThread::TLumThread(bool CreateSuspended) {
    if (!CreateSuspended) {
        Start();
    }
}

TLumThread::~TLumThread() = default;

void TLumThread::Start() {
    if (FStarted) {
        return;
    }
    FStarted = true;
    Registry().Started();
    try {
        std::thread(&TLumThread::Run, this).detach();
    } catch (...) {
        Registry().Ended();
        throw;
    }
}

void TLumThread::Do() {
    if (FMethod) {
        FMethod();
    }
}

int TLumThread::RunningCount() {
    ThreadRegistry& registry = Registry();
    const std::lock_guard<std::mutex> lock(registry.Lock);
    return registry.Running;
}

bool TLumThread::WaitForAll(int Milliseconds) {
    ThreadRegistry& registry = Registry();
    std::unique_lock<std::mutex> lock(registry.Lock);
    return registry.AllEnded.wait_for(lock, std::chrono::milliseconds(Milliseconds),
                                      [&registry] { return registry.Running == 0; });
}

void TLumThread::Run(TLumThread* Thread) {
    std::unique_ptr<TLumThread> self(Thread);
    try {
        self->Execute();
    } catch (const Exception& error) {
        qCInfo(lum::LogOnline) << "a worker thread ended with an error:" << error.Message;
    } catch (const std::exception& error) {
        qCInfo(lum::LogOnline) << "a worker thread ended with an error:" << error.what();
    } catch (...) {
        qCInfo(lum::LogOnline) << "a worker thread ended with an unknown error";
    }
    // The method and everything it holds are released before the thread counts as ended.
    self.reset();
    Registry().Ended();
}

void TLumThread::Execute() {
    FRunning = true;
    if (FSynchronize) {
        QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr) {
            return;  // no GUI thread to hand the method to
        }
        // Exceptions must not cross the GUI thread's event loop: carry them back here.
        std::exception_ptr failure;
        QMetaObject::invokeMethod(
            application,
            [this, &failure] {
                try {
                    Do();
                } catch (...) {
                    failure = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (failure) {
            std::rethrow_exception(failure);
        }
    } else {
        Do();
    }
    FRunning = false;
}

TLumThread* CreateLumThread(TThreadMethod Method, bool Synchronize) {
    auto* thread = new TLumThread(true);
    thread->FSynchronize = Synchronize;
    thread->FMethod = std::move(Method);
    thread->Start();
    return thread;
}

namespace lum {

std::shared_ptr<TReceiverLink> TReceiverLink::Create(QObject* Receiver) {
    std::shared_ptr<TReceiverLink> link(new TReceiverLink(Receiver));
    // Direct, on the receiver's thread, before Qt drops the calls still queued to it.
    QObject::connect(Receiver, &QObject::destroyed, [weak = std::weak_ptr<TReceiverLink>(link)] {
        if (const std::shared_ptr<TReceiverLink> alive = weak.lock()) {
            alive->Detach();
        }
    });
    return link;
}

void TReceiverLink::Detach() {
    const std::lock_guard<std::mutex> lock(FLock);
    FDetached = true;
    FReceiver = nullptr;
}

bool TReceiverLink::Post(std::function<void()> Call) {
    // Held while posting, so the receiver cannot be destroyed half-way through the post.
    const std::lock_guard<std::mutex> lock(FLock);
    if (FReceiver == nullptr) {
        return false;
    }
    return QMetaObject::invokeMethod(FReceiver, std::move(Call), Qt::QueuedConnection);
}

}  // namespace lum
