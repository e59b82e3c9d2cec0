// Another writer that holds the alarm file's writers' lock for a while, as a slow tool
// would: "alarm_hold_lock FILE SECONDS" prints "held" once it has the lock, then lets go
// after SECONDS.

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "alarm/AlarmFileChange.h"
#include "alarm/AlarmFileLock.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ALARM_FILE SECONDS\n", argv[0]);
        return 2;
    }
    const TAlarmFileLock lock(ResolveAlarmFilePath(QString::fromLocal8Bit(argv[1])));
    std::printf("held\n");
    std::fflush(stdout);
    QThread::sleep(std::strtoul(argv[2], nullptr, 10));
    return 0;
}
