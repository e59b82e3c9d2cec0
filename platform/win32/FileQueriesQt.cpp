// Windows: the find-first search and its attribute rule, and a shared-for-writing read.

#include "platform/FileQueries.h"

#include <QDir>

#include <string>
#include <vector>

#include "platform/BaseTypes.h"
#include "platform/win32/FileQueries.h"

namespace platform {

void AppendFileList(QStringList& list, const QString& mask, unsigned int attributes) {
    std::vector<std::wstring> found;
    win32::AppendFileList(found, QDir::toNativeSeparators(mask).toStdWString(), attributes);
    for (const std::wstring& path : found) {
        list.append(QString::fromStdWString(path));
    }
}

long long FileSize(const QString& path) {
    return win32::FileSize(QDir::toNativeSeparators(path).toStdWString());
}

int LoadFileToBuffer(const QString& fileName, std::unique_ptr<char[]>& buffer, int size) {
    try {
        return win32::LoadFileToBuffer(QDir::toNativeSeparators(fileName).toStdWString(), buffer,
                                       size);
    } catch (const win32::NotADiskFileError&) {
        throw Exception(
            QStringLiteral("“%1”不是普通文件（可能是管道、设备或控制台），无法读取").arg(fileName));
    }
}

}  // namespace platform
