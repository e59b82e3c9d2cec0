/*
 * Exercises TLumThread and lum::TReceiverLink from the test's own thread. CreateLumThread runs a
 * method on a new thread whose object frees itself afterwards, and WaitForAll and RunningCount
 * report which threads are still alive. Methods created with the synchronised flag run on the
 * thread that dispatches events. Freeing is observed through a shared_ptr token captured by the
 * method: its weak_ptr expires only once the last copy of the method is destroyed. The
 * TReceiverLink tests post calls from workers to a QObject and check that they stop reaching it
 * once it is destroyed or detached.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "lum/LumThread.h"

namespace {

// Every thread of the test ended and freed; the GUI thread keeps dispatching meanwhile, for
// the synchronised ones.
bool AllThreadsGone() {
    // qWaitFor processes this thread's events while it polls, which a synchronised method needs in
    // order to run; after 10000 ms it reports false.
    return QTest::qWaitFor([] { return TLumThread::RunningCount() == 0; }, 10000);
}

// Something a method holds: released when the thread object that owns the method is freed.
using Token = std::shared_ptr<int>;

TEST(TLumThread, RunsTheMethodOnceOnAThreadOfItsOwnThenFreesItself) {
    std::atomic<int> calls{0};
    std::atomic<QThread*> ranOn{nullptr};
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> held = token;
    CreateLumThread(
        [&calls, &ranOn, token] {
            ++calls;
            ranOn = QThread::currentThread();
        },
        false);
    // Once the test drops its own reference, only the copy inside the method keeps the int alive,
    // so expiry below proves the method was destroyed.
    token.reset();
    ASSERT_TRUE(TLumThread::WaitForAll(10000));
    EXPECT_EQ(calls, 1);
    // A different QThread shows the method did not run inline on the creating thread.
    EXPECT_NE(ranOn.load(), QThread::currentThread());
    EXPECT_TRUE(held.expired()) << "the thread object and its method were not freed";
}

TEST(TLumThread, ACreatorWithoutAnEventLoopHasItsThreadsFreedAllTheSame) {
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> held = token;
    std::atomic<bool> ran{false};
    // The token is moved into the creator, so after the join no reference remains outside the
    // worker's method.
    std::thread creator([&ran, token = std::move(token)]() mutable {
        CreateLumThread([&ran, token] { ran = true; }, false);
        token.reset();
    });
    creator.join();  // the creator is gone and never ran an event loop
    ASSERT_TRUE(TLumThread::WaitForAll(10000));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(held.expired());
}

TEST(TLumThread, AnEmptyMethodEndsAtOnce) {
    // A default-constructed TThreadMethod holds no callable; the thread must still end and leave
    // the count.
    CreateLumThread(TThreadMethod(), false);
    EXPECT_TRUE(TLumThread::WaitForAll(10000));
}

TEST(TLumThread, AThrowingMethodEndsSilentlyAndTheNextThreadWorks) {
    // The exception must stay inside the worker; the second thread then shows that creating and
    // counting threads still work.
    CreateLumThread([] { throw std::runtime_error("lost connection"); }, false);
    ASSERT_TRUE(TLumThread::WaitForAll(10000));
    std::atomic<bool> ran{false};
    CreateLumThread([&] { ran = true; }, false);
    ASSERT_TRUE(TLumThread::WaitForAll(10000));
    EXPECT_TRUE(ran);
}

TEST(TLumThread, ABoundMethodRunsOnItsObject) {
    struct Prober {
        std::atomic<bool> Probing{false};
        std::atomic<bool> Reachable{false};
        void ProbeSite() {
            Probing = true;
            Reachable = true;
            Probing = false;
        }
    } prober;
    // Member-function form: ProbeSite is called on prober itself, and Probing being false
    // afterwards shows the whole body ran.
    CreateLumThread(&prober, &Prober::ProbeSite, false);
    ASSERT_TRUE(TLumThread::WaitForAll(10000));
    EXPECT_TRUE(prober.Reachable);
    EXPECT_FALSE(prober.Probing);
}

TEST(TLumThread, AWaitThatRunsOutLeavesTheThreadRunningAndItEndsLater) {
    std::atomic<bool> release{false};
    CreateLumThread(
        [&release] {
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        },
        false);
    // 100 ms ends long before the release below, so the wait must fail with the worker still
    // counted as the only running thread.
    EXPECT_FALSE(TLumThread::WaitForAll(100));
    EXPECT_EQ(TLumThread::RunningCount(), 1);
    release = true;
    EXPECT_TRUE(TLumThread::WaitForAll(10000));
}

TEST(TLumThread, ASynchronisedMethodRunsOnTheGuiThreadOnlyWhileItDispatches) {
    std::atomic<bool> ran{false};
    std::atomic<QThread*> ranOn{nullptr};
    CreateLumThread(
        [&] {
            ranOn = QThread::currentThread();
            ran = true;
        },
        true);
    // Not dispatching: the worker can only wait.
    QThread::msleep(100);
    // msleep blocks without dispatching events, so a synchronised method cannot have run yet.
    EXPECT_FALSE(ran);
    ASSERT_TRUE(AllThreadsGone());
    EXPECT_TRUE(ran);
    // It ran on this thread, the one dispatching events in AllThreadsGone.
    EXPECT_EQ(ranOn.load(), QThread::currentThread());
}

TEST(TLumThread, ASynchronisedMethodThatThrowsEndsItsThreadSilently) {
    CreateLumThread([] { throw std::runtime_error("on the GUI thread"); }, true);
    EXPECT_TRUE(AllThreadsGone());
}

TEST(TLumThread, ASuspendedThreadWaitsForStart) {
    std::atomic<bool> ran{false};
    // Created suspended: nothing runs and RunningCount stays 0 until Start, which leaves time to
    // set FMethod.
    auto* thread = new TLumThread(true);
    thread->FMethod = [&] { ran = true; };
    QThread::msleep(50);
    EXPECT_FALSE(ran);
    EXPECT_EQ(TLumThread::RunningCount(), 0);
    thread->Start();
    ASSERT_TRUE(TLumThread::WaitForAll(10000));
    EXPECT_TRUE(ran);
}

TEST(TReceiverLink, CallsReachTheReceiverOnlyWhileItLives) {
    auto receiver = std::make_unique<QObject>();
    const auto link = lum::TReceiverLink::Create(receiver.get());
    int delivered = 0;

    // The worker only queues the call; it reaches the receiver when this thread processes events,
    // hence processEvents before the check.
    CreateLumThread([link, &delivered] { link->Post([&delivered] { ++delivered; }); }, false);
    ASSERT_TRUE(TLumThread::WaitForAll(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 1);

    // Posted, then the receiver goes before the call is delivered: it is dropped, and the
    // link detached itself with the receiver.
    EXPECT_TRUE(link->Post([&delivered] { ++delivered; }));
    // Destroying the receiver detaches the link at once, before the queued call is dispatched, and
    // that call is then dropped.
    receiver.reset();
    EXPECT_TRUE(link->Detached());
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 1);

    // A worker that ends after the receiver posts nothing.
    std::atomic<bool> posted{true};
    CreateLumThread([link, &posted, &delivered] { posted = link->Post([&] { ++delivered; }); },
                    false);
    ASSERT_TRUE(TLumThread::WaitForAll(10000));
    QCoreApplication::processEvents();
    // Post returns false on a detached link and queues nothing.
    EXPECT_FALSE(posted);
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(link->Attached());
}

TEST(TReceiverLink, AReceiverMayDetachEarlyToStopItsWorkers) {
    QObject receiver;
    const auto link = lum::TReceiverLink::Create(&receiver);
    EXPECT_TRUE(link->Attached());
    // Detaching while the receiver still lives is enough to make later posts fail.
    link->Detach();
    EXPECT_TRUE(link->Detached());
    EXPECT_FALSE(link->Post([] {}));
}

}  // namespace
