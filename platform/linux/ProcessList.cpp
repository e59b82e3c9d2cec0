// Linux: the processes are the numeric folders of /proc, in the order /proc lists them. The
// executable's name comes from the exe link, or, where that cannot be read (another user's
// process), from the first word of the command line.

#include "platform/ProcessList.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

QString ExecutableName(const QString& processFolder) {
    QString target = QFile::symLinkTarget(processFolder + QStringLiteral("/exe"));
    if (!target.isEmpty()) {
        // An executable replaced on disk while it runs reads as "path (deleted)".
        const QLatin1StringView deleted(" (deleted)");
        if (target.endsWith(deleted) && !QFileInfo::exists(target)) {
            target.chop(deleted.size());
        }
        return QFileInfo(target).fileName();
    }
    QFile commandLine(processFolder + QStringLiteral("/cmdline"));
    if (!commandLine.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray firstArgument = commandLine.readAll().split('\0').value(0);
    return QFileInfo(QString::fromLocal8Bit(firstArgument)).fileName();
}

}  // namespace

std::uint32_t ProcessIdByExeName(const QString& exeName) {
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString folder = processes.next();
        bool isProcess = false;
        const std::uint32_t id = processes.fileName().toUInt(&isProcess);
        // An empty name matches nothing: kernel threads have no executable.
        if (isProcess && id != 0 && !exeName.isEmpty() && ExecutableName(folder) == exeName) {
            return id;
        }
    }
    return 0;
}

}  // namespace platform
