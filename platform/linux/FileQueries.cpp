// Linux: the find-first search over QDirIterator. Names starting with a dot are hidden;
// devices, sockets, pipes and broken links are system entries. Names are matched case-
// sensitively, as the file system tells them apart.

#include "platform/FileQueries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "platform/BaseTypes.h"

namespace platform {
namespace {

struct SplitMask {
    QString Folder;  // empty, or ending with the separator
    QString Name;
};

SplitMask Split(const QString& mask) {
    const qsizetype separator = mask.lastIndexOf(u'/');
    return {mask.left(separator + 1), mask.mid(separator + 1)};
}

// Only '*' and '?' are wildcards, as in the Windows search; '[' and the rest stand for
// themselves.
QRegularExpression NamePattern(const QString& name) {
    QString expression;
    for (const QChar c : name) {
        if (c == u'*') {
            expression += QStringLiteral(".*");
        } else if (c == u'?') {
            expression += u'.';
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

QDir::Filters FiltersFor(unsigned int attributes) {
    QDir::Filters filters = QDir::Files;
    if (attributes & FileAttributeDirectory) {
        filters |= QDir::Dirs;
    }
    if (attributes & FileAttributeHidden) {
        filters |= QDir::Hidden;
    }
    if (attributes & FileAttributeSystem) {
        filters |= QDir::System;
    }
    return filters;
}

// Calls `found` with every match in the order of the file system until it returns false.
template <class Found>
void Search(const QString& mask, unsigned int attributes, Found found) {
    const SplitMask parts = Split(mask);
    if (parts.Name.isEmpty()) {
        return;
    }
    const QRegularExpression pattern = NamePattern(parts.Name);
    QDirIterator entries(parts.Folder.isEmpty() ? QStringLiteral(".") : parts.Folder,
                         FiltersFor(attributes));
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (pattern.match(name).hasMatch() && !found(parts.Folder + name, entries.fileInfo())) {
            return;
        }
    }
}

Exception NotARegularFile(const QString& fileName) {
    return Exception(
        QStringLiteral("“%1”不是普通文件（可能是管道、设备或套接字），无法读取").arg(fileName));
}

}  // namespace

void AppendFileList(QStringList& list, const QString& mask, unsigned int attributes) {
    Search(mask, attributes, [&list](const QString& path, const QFileInfo&) {
        list.append(path);
        return true;
    });
}

long long FileSize(const QString& path) {
    long long size = -1;
    Search(path, AnyFileAttributes, [&size](const QString&, const QFileInfo& info) {
        size = info.isDir() ? 0 : info.size();
        return false;
    });
    return size;
}

int LoadFileToBuffer(const QString& fileName, std::unique_ptr<char[]>& buffer, int size) {
    const QByteArray path = QFile::encodeName(fileName);
    struct stat entry {};
    if (fileName.isEmpty() || ::stat(path.constData(), &entry) != 0 || S_ISDIR(entry.st_mode)) {
        return 0;
    }
    // A pipe or a device would make the open or the read wait for a writer for ever.
    if (!S_ISREG(entry.st_mode)) {
        throw NotARegularFile(fileName);
    }
    // Non-blocking, in case the entry was swapped for a pipe since the look above; what was
    // opened is checked again.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QFile file;
    const bool opened =
        descriptor >= 0 && file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (descriptor >= 0 && !opened) {
        ::close(descriptor);
    }
    if (opened && (::fstat(descriptor, &entry) != 0 || !S_ISREG(entry.st_mode))) {
        throw NotARegularFile(fileName);
    }
    if (size < 0) {
        size = static_cast<int>(static_cast<std::uint32_t>(entry.st_size));
    }
    buffer.reset(new char[static_cast<size_t>(size)]);
    if (!opened) {
        return -1;
    }
    const qint64 read = file.read(buffer.get(), size);
    return read < 0 ? -1 : static_cast<int>(read);
}

}  // namespace platform
