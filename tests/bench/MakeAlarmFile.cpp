// Writes a large alarm file for the benchmarks of the real program:
//
//     alarm_bench_file PATH COUNT [DATE TIME SCRIPT]...
//
// COUNT alarms spread over 2027 without actions, after one alarm per DATE TIME SCRIPT that
// runs SCRIPT, without a reminder, and is removed once fired.

#include <QCoreApplication>
#include <cstdio>

#include "AlarmFixtures.h"

using namespace testsupport;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3 || (arguments.size() - 3) % 3 != 0) {
        std::fprintf(stderr, "usage: %s PATH COUNT [DATE TIME SCRIPT]...\n", argv[0]);
        return 2;
    }
    QStringList elements;
    for (int i = 3; i < arguments.size(); i += 3) {
        TAlarmData alarm = MakeAlarm(arguments[i], arguments[i + 1], actOpenFile);
        alarm.Path = arguments[i + 2];
        elements << AlarmElement(alarm);
    }
    elements << SpreadAlarmElements(arguments[2].toInt(), false);
    WriteFile(arguments[1], AlarmFileBytes(elements));
    return 0;
}
