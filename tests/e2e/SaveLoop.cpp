// Saves the alarm file over and over, changing every alarm a little each time, until it is
// killed. The crash test kills it at random moments and checks what it leaves behind. Every
// save goes the way the program's own do: lock, read afresh, change, rename into place.

#include <QCoreApplication>
#include <cstdio>

#include "alarm/AlarmFileChange.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ALARM-FILE\n", argv[0]);
        return 2;
    }
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    std::printf("loaded %d\n", ReadAlarmFile(fileName)->Items->GetCount());
    std::fflush(stdout);
    for (long round = 0;; ++round) {
        ChangeAlarmFile(fileName, [round](lum::TItems<TAlarmData>& items) {
            for (int i = 0; i < items.GetCount(); ++i) {
                TAlarmData* alarm = items.GetItem(i);
                alarm->HintText = QStringLiteral("第 %1 轮的提醒 %2").arg(round).arg(i);
                alarm->Enabled = round % 2 == 0;
            }
        });
    }
}
