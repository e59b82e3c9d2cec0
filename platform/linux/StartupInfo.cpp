// Linux: the arguments as the kernel recorded them, joined by blanks; there is no show
// command, so the default one applies.

#include "platform/StartupInfo.h"

#include <QFile>

namespace platform {

StartupInfo CurrentStartupInfo() {
    StartupInfo info;
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (commandLine.open(QIODevice::ReadOnly)) {
        QList<QByteArray> arguments = commandLine.readAll().split('\0');
        if (!arguments.isEmpty() && arguments.last().isEmpty()) {
            arguments.removeLast();  // the terminator of the last argument
        }
        QStringList texts;
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            texts << QString::fromLocal8Bit(arguments[i]);
        }
        info.ArgumentText = texts.join(u' ');
    }
    info.ShowCommand = ShowCommandDefault;
    return info;
}

}  // namespace platform
