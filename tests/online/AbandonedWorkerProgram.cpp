// A program that ends while its workers still run, as the desktop program may when a
// connection test outlives its exit wait: one worker never returns, another wakes after
// `delay` microseconds, around the time the program tears Qt down, and posts to a window that
// is gone. The process must end cleanly with status 0 whatever the timing.
// Usage: abandoned_worker_program DELAY_MICROSECONDS

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "lum/LumThread.h"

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
        CreateLumThread(
            [link, delay, self = window.get()] {
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
                link->Post([self] { self->show(); });
            },
            false);
        window.reset();
        if (TLumThread::WaitForAll(1)) {
            return 2;  // the endless worker cannot have ended
        }
    }
    return 0;
}
