#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <stdexcept>

#include "lum/LumThread.h"

namespace {

// Every thread of the test ended and deleted: the creator's event loop deletes them.
bool AllThreadsGone(QPointer<TLumThread> thread = {}) {
    return QTest::qWaitFor([&] { return TLumThread::RunningCount() == 0 && thread.isNull(); },
                           10000);
}

TEST(TLumThread, RunsTheMethodOnceOnAThreadOfItsOwnThenDeletesItself) {
    std::atomic<int> calls{0};
    std::atomic<QThread*> ranOn{nullptr};
    QPointer<TLumThread> thread = CreateLumThread(
        [&] {
            ++calls;
            ranOn = QThread::currentThread();
        },
        false);
    ASSERT_TRUE(AllThreadsGone(thread));
    EXPECT_EQ(calls, 1);
    EXPECT_NE(ranOn.load(), QThread::currentThread());
}

TEST(TLumThread, AnEmptyMethodEndsAtOnce) {
    QPointer<TLumThread> thread = CreateLumThread(TThreadMethod(), false);
    EXPECT_TRUE(AllThreadsGone(thread));
}

TEST(TLumThread, AThrowingMethodEndsSilentlyAndTheNextThreadWorks) {
    QPointer<TLumThread> failing =
        CreateLumThread([] { throw std::runtime_error("lost connection"); }, false);
    ASSERT_TRUE(AllThreadsGone(failing));
    std::atomic<bool> ran{false};
    QPointer<TLumThread> next = CreateLumThread([&] { ran = true; }, false);
    ASSERT_TRUE(AllThreadsGone(next));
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
    QPointer<TLumThread> thread = CreateLumThread(&prober, &Prober::ProbeSite, false);
    ASSERT_TRUE(AllThreadsGone(thread));
    EXPECT_TRUE(prober.Reachable);
    EXPECT_FALSE(prober.Probing);
}

TEST(TLumThread, ASynchronisedMethodRunsOnTheGuiThreadOnlyWhileItDispatches) {
    std::atomic<bool> ran{false};
    std::atomic<QThread*> ranOn{nullptr};
    QPointer<TLumThread> thread = CreateLumThread(
        [&] {
            ranOn = QThread::currentThread();
            ran = true;
        },
        true);
    // Not dispatching: the worker can only wait.
    QThread::msleep(100);
    EXPECT_FALSE(ran);
    ASSERT_TRUE(AllThreadsGone(thread));
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn.load(), QThread::currentThread());
}

TEST(TLumThread, ASynchronisedMethodThatThrowsEndsItsThreadSilently) {
    QPointer<TLumThread> thread =
        CreateLumThread([] { throw std::runtime_error("on the GUI thread"); }, true);
    EXPECT_TRUE(AllThreadsGone(thread));
}

TEST(TLumThread, ASuspendedThreadWaitsForStart) {
    std::atomic<bool> ran{false};
    auto* thread = new TLumThread(true);
    QPointer<TLumThread> watch(thread);
    thread->FMethod = [&] { ran = true; };
    QThread::msleep(50);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(thread->isRunning());
    thread->Start();
    ASSERT_TRUE(AllThreadsGone(watch));
    EXPECT_TRUE(ran);
}

TEST(TReceiverLink, CallsReachTheReceiverOnlyWhileItLives) {
    auto receiver = std::make_unique<QObject>();
    auto link = std::make_shared<lum::TReceiverLink>(receiver.get());
    int delivered = 0;

    QPointer<TLumThread> worker =
        CreateLumThread([link, &delivered] { link->Post([&delivered] { ++delivered; }); }, false);
    ASSERT_TRUE(AllThreadsGone(worker));
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 1);

    // Posted, then the receiver goes before the call is delivered: it is dropped.
    EXPECT_TRUE(link->Post([&delivered] { ++delivered; }));
    link->Detach();
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 1);

    EXPECT_FALSE(link->Post([&delivered] { ++delivered; }));
    EXPECT_FALSE(link->Attached());
    EXPECT_TRUE(link->Detached());
}

}  // namespace
