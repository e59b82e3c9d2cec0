// Another writer of the alarm file: adds COUNT alarms, one every INTERVAL milliseconds, each
// due next year with the hint text "added N". With --locked it writes as the program's own
// writers do; without, as an outside tool that writes atomically: it reads the file, adds its
// alarm and renames the result into place only if the file is still what it read.

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstring>

#include "alarm/AlarmFileChange.h"
#include "platform/AtomicFile.h"

namespace {

TAlarmData Added(int number) {
    TAlarmData alarm;
    alarm.Date = QStringLiteral("2027/6/1");
    alarm.Time = QStringLiteral("08:00:00");
    alarm.EnabledHint = true;
    alarm.HintText = QStringLiteral("added %1").arg(number);
    return alarm;
}

void AddAsAnOutsideTool(const QString& fileName, int number) {
    for (;;) {
        const QByteArray content = platform::ReadWholeFile(fileName);
        TAlarmDataFile file;
        file.FileName = fileName;
        file.LoadFromContent(content);
        file.Items->Add(new TAlarmData(Added(number)));
        if (file.SaveReplacing(content).Replaced) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool locked = argc == 5 && std::strcmp(argv[4], "--locked") == 0;
    if (argc != 4 && !locked) {
        std::fprintf(stderr, "usage: %s ALARM-FILE COUNT INTERVAL [--locked]\n", argv[0]);
        return 2;
    }
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    const int interval = std::atoi(argv[3]);
    for (int number = 0; number < count; ++number) {
        if (locked) {
            ChangeAlarmFile(fileName, [number](lum::TItems<TAlarmData>& items) {
                items.Add(new TAlarmData(Added(number)));
            });
        } else {
            AddAsAnOutsideTool(fileName, number);
        }
        QThread::msleep(interval);
    }
    return 0;
}
