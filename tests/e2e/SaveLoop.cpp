// Saves the alarm file over and over, changing every alarm a little each time, until it is
// killed. The crash test kills it at random moments and checks what it leaves behind.

#include <QCoreApplication>
#include <cstdio>

#include "alarm/AlarmDataFile.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ALARM-FILE\n", argv[0]);
        return 2;
    }
    TAlarmDataFile file;
    file.FileName = QString::fromLocal8Bit(argv[1]);
    file.Load();
    std::printf("loaded %d\n", file.Items->GetCount());
    std::fflush(stdout);
    for (long round = 0;; ++round) {
        for (int i = 0; i < file.Items->GetCount(); ++i) {
            TAlarmData* alarm = file.Items->GetItem(i);
            alarm->HintText = QStringLiteral("第 %1 轮的提醒 %2").arg(round).arg(i);
            alarm->Enabled = round % 2 == 0;
        }
        file.Save();
    }
}
