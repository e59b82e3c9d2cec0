// Linux: an XDG autostart entry per name, $XDG_CONFIG_HOME/autostart/<name>.desktop, whose
// Exec line is the command, escaped so that it reads back to the letter.

#include "platform/RunAtLoginStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/AtomicFile.h"
#include "platform/BaseTypes.h"
#include "platform/linux/DesktopEntryExec.h"

namespace platform {
namespace {

// The icon of the installed program's own desktop entry, so the session shows the same one.
constexpr auto IconName = "org.chengchuan.Timer";

QString EntryPath(const QString& name) {
    // The name is a title, not a path: keep it from leaving the folder.
    QString fileName = name;
    fileName.replace(u'/', u'_');
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart";
    return folder + u'/' + fileName + QStringLiteral(".desktop");
}

}  // namespace

std::optional<QString> ReadRunAtLogin(const QString& name) {
    QFile file(EntryPath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    bool inMainGroup = false;
    while (!file.atEnd()) {
        // Blanks at a value's ends are not part of it: the writer keeps those as \s.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inMainGroup && equals > 0 && line.left(equals).trimmed() == QStringLiteral("Exec")) {
            return UnescapeExecValue(line.mid(equals + 1).trimmed());
        }
    }
    return std::nullopt;
}

void WriteRunAtLogin(const QString& name, const QString& command) {
    const QString path = EntryPath(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        throw Exception(QStringLiteral("无法创建文件夹 %1").arg(QFileInfo(path).absolutePath()));
    }
    const QString entry =
        QStringLiteral(
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=%1\n"
            "Icon=%2\n"
            "Exec=%3\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n")
            .arg(EscapeEntryString(name), QLatin1String(IconName), EscapeExecValue(command));
    WriteFileAtomically(path, entry.toUtf8());
}

void DeleteRunAtLogin(const QString& name) {
    QFile::remove(EntryPath(name));
}

QString RunAtLoginCommand(const QString& programPath, const QString& arguments) {
    const bool needsQuotes = programPath.contains(u' ') || programPath.contains(u'\t');
    const QString program = needsQuotes ? u'"' + programPath + u'"' : programPath;
    return arguments.isEmpty() ? program : program + u' ' + arguments;
}

}  // namespace platform
