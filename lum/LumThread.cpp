#include "lum/LumThread.h"

#include <QCoreApplication>
#include <exception>

namespace {

std::atomic<int>& StartedThreads() {
    static std::atomic<int> count{0};
    return count;
}

}  // namespace

TLumThread::TLumThread(bool CreateSuspended) {
    // The object is deleted from the event loop of the thread that created it, once the
    // thread has ended; deleting it from inside its own run would destroy a running QThread.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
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
    ++StartedThreads();
    start();
}

void TLumThread::Do() {
    if (FMethod) {
        FMethod();
    }
}

int TLumThread::RunningCount() {
    return StartedThreads();
}

void TLumThread::run() {
    try {
        Execute();
    } catch (...) {
        // The method's failure ends the thread and nobody is told: the caller learns of it only
        // through the flags the method itself keeps.
    }
    --StartedThreads();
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
