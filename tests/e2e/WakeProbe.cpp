// The checker's clock with nothing due, listening to the system: prints "sleeping" once it
// has planned its long wake, then "checked" each time its timer fires, and ends after
// the first one. The resume test runs it against a mock logind on a private system bus.

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "FakeBackend.h"
#include "app/CheckerClock.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (qgetenv("DBUS_SYSTEM_BUS_ADDRESS").isEmpty()) {
        std::fprintf(stderr, "usage: DBUS_SYSTEM_BUS_ADDRESS=... %s (a private bus only)\n",
                     argv[0]);
        return 2;
    }
    // The clock reads the start of a minute: without news from the system the next wake is a
    // whole minute away.
    testsupport::ScopedFakeBackend fake;
    QTimer timer;
    TCheckerClock clock(
        &timer, [](const QDateTime&) { return std::optional<QDateTime>(); }, [] { return false; });
    QObject::connect(&timer, &QTimer::timeout, [] {
        std::printf("checked\n");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    clock.ListenToSystem();
    clock.Plan();
    std::printf("sleeping %d\n", timer.remainingTime());
    std::fflush(stdout);
    return QCoreApplication::exec();
}
