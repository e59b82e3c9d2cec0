#pragma once

// Small builders for alarm files used across the tests.

#include <QString>
#include <QStringList>

#include "alarm/AlarmDataFile.h"

namespace testsupport {

// An alarm element as the program writes it, with the given field texts.
QString AlarmElement(const TAlarmData& alarm);
// A whole GB2312-declared alarm file holding the given alarm elements.
QByteArray AlarmFileBytes(const QStringList& alarmElements, const QString& encoding = "GB2312",
                          const QString& rootName = "Root");
// The text in the named encoding (through iconv, which knows GB2312 and friends).
QByteArray Encode(const QString& text, const QString& encoding);
// The text of an XML file, decoded from the encoding its declaration names.
QString DecodeXml(const QByteArray& bytes);
void WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);

// `count` alarm elements spread over 2027, each with a reminder text and an address: the
// large lists of the benchmarks. Without actions, for lists the real program runs on.
QStringList SpreadAlarmElements(int count, bool withActions = true);

TAlarmData MakeAlarm(const QString& date, const QString& time, short action = actNone,
                     bool autoRemove = true, bool hint = false, const QString& text = {});

}  // namespace testsupport
