// Sends one power request through the Linux backend, for the logind test to record on a
// mock system bus. Refuses to run against anything but a bus the test set up, so it can
// never power off the machine it runs on.

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/SystemActions.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::map<std::string, platform::PowerAction> actions = {
        {"poweroff", platform::PowerAction::PowerOff},
        {"restart", platform::PowerAction::Restart},
        {"logoff", platform::PowerAction::LogOff}};
    const bool forced = argc == 3 && std::strcmp(argv[2], "--force") == 0;
    if ((argc != 2 && !forced) || actions.count(argv[1]) == 0 ||
        qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS") ||
        qgetenv("CHENGCHUAN_MOCK_SYSTEM_BUS") != "1") {
        std::fprintf(stderr,
                     "usage: CHENGCHUAN_MOCK_SYSTEM_BUS=1 DBUS_SYSTEM_BUS_ADDRESS=... %s "
                     "poweroff|restart|logoff [--force]\n",
                     argv[0]);
        return 2;
    }
    const platform::SystemResult result = platform::RequestPower(actions.at(argv[1]), forced);
    if (result.Succeeded) {
        std::printf("accepted\n");
        return 0;
    }
    std::printf("refused: %s\n", result.Reason.toUtf8().constData());
    return 1;
}
