#include "alarm/AlarmFileChange.h"

std::unique_ptr<TAlarmDataFile> ReadAlarmFile(const QString& fileName) {
    auto file = std::make_unique<TAlarmDataFile>();
    file->FileName = fileName;
    file->Load();
    return file;
}

std::unique_ptr<TAlarmDataFile> ChangeAlarmFile(
    const QString& fileName, const std::function<void(lum::TItems<TAlarmData>& items)>& change) {
    std::unique_ptr<TAlarmDataFile> file = ReadAlarmFile(fileName);
    change(*file->Items);
    file->Save();
    return file;
}
