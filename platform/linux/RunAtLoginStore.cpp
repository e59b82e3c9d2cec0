// Linux: an XDG autostart entry per name, $XDG_CONFIG_HOME/autostart/<name>.desktop, whose
// Exec line is the command.

#include "platform/RunAtLoginStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/AtomicFile.h"
#include "platform/BaseTypes.h"

namespace platform {
namespace {

QString EntryPath(const QString& name) {
    // The name is a title, not a path: keep it from leaving the folder.
    QString fileName = name;
    fileName.replace(u'/', u'_');
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart";
    return folder + u'/' + fileName + QStringLiteral(".desktop");
}

// Desktop entry values escape backslash and control characters; Exec also doubles '%'.
QString EscapeExec(const QString& command) {
    QString escaped;
    for (QChar c : command) {
        switch (c.unicode()) {
            case u'\\':
                escaped += QStringLiteral("\\\\");
                break;
            case u'\n':
                escaped += QStringLiteral("\\n");
                break;
            case u'\t':
                escaped += QStringLiteral("\\t");
                break;
            case u'\r':
                escaped += QStringLiteral("\\r");
                break;
            case u'%':
                escaped += QStringLiteral("%%");
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

QString UnescapeExec(const QString& value) {
    QString command;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        if (c == u'\\' && !next.isNull()) {
            ++i;
            switch (next.unicode()) {
                case u'n':
                    command += u'\n';
                    break;
                case u't':
                    command += u'\t';
                    break;
                case u'r':
                    command += u'\r';
                    break;
                case u's':
                    command += u' ';
                    break;
                default:
                    command += next;
            }
        } else if (c == u'%' && next == u'%') {
            ++i;
            command += u'%';
        } else {
            command += c;
        }
    }
    return command;
}

}  // namespace

std::optional<QString> ReadRunAtLogin(const QString& name) {
    QFile file(EntryPath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
        } else if (inMainGroup && line.startsWith(QStringLiteral("Exec="))) {
            return UnescapeExec(line.mid(5));
        }
    }
    return std::nullopt;
}

void WriteRunAtLogin(const QString& name, const QString& command) {
    const QString path = EntryPath(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        throw Exception(QStringLiteral("无法创建文件夹 %1").arg(QFileInfo(path).absolutePath()));
    }
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=%1\n"
                              "Exec=%2\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(name, EscapeExec(command));
    WriteFileAtomically(path, entry.toUtf8());
}

void DeleteRunAtLogin(const QString& name) {
    QFile::remove(EntryPath(name));
}

}  // namespace platform
