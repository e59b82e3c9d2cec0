// A program that ends while its workers still run, as the desktop program may when a
// connection test outlives its exit wait: one worker never returns; another has used Qt on its
// thread (an HTTP request), wakes after `delay` microseconds, around the time the program
// tears Qt down, posts to a window that is gone and ends. The process must end cleanly with
// status 0 whatever the timing.
// Usage: abandoned_worker_program DELAY_MICROSECONDS

#include <QApplication>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "lum/LumThread.h"
#include "platform/HttpGet.h"

int main(int argc, char* argv[]) {
    const long delay = argc > 1 ? std::atol(argv[1]) : 0;
    {
        QApplication application(argc, argv);
        auto window = std::make_unique<QWidget>();
        const auto link = lum::TReceiverLink::Create(window.get());
        CreateLumThread(
            [] {
                for (;;) {
                    std::this_thread::sleep_for(std::chrono::hours(1));  // a test with no end
                }
            },
            false);
        std::atomic<bool> requested{false};
        CreateLumThread(
            [link, delay, self = window.get(), &requested] {
                // Nothing listens on port 1: refused at once.
                platform::HttpGet(QStringLiteral("http://127.0.0.1:1/"), platform::HttpLimits());
                requested = true;
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
                link->Post([self] { self->show(); });
            },
            false);
        while (!requested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        window.reset();
        if (TLumThread::WaitForAll(1)) {
            return 2;  // the endless worker cannot have ended
        }
    }
    return 0;
}
