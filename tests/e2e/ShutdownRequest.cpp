// Sends one shutdown request through the Linux backend, for the logind test to record on a
// mock system bus. Refuses to run against anything but a bus the test set up, so it can
// never power off the machine it runs on.

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/SystemActions.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 || qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS") ||
        qgetenv("CHENGCHUAN_MOCK_SYSTEM_BUS") != "1") {
        std::fprintf(stderr,
                     "usage: CHENGCHUAN_MOCK_SYSTEM_BUS=1 DBUS_SYSTEM_BUS_ADDRESS=... %s FLAGS\n",
                     argv[0]);
        return 2;
    }
    const auto flags = static_cast<unsigned int>(std::strtoul(argv[1], nullptr, 0));
    const bool accepted = platform::RequestShutdown(flags);
    std::printf("%s\n", accepted ? "accepted" : "refused");
    return accepted ? 0 : 1;
}
