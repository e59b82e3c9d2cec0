/*
 * Builds, encodes and reads alarm data files for the tests. AlarmElement turns a TAlarmData into
 * one alarm element with its twelve fields, and SpreadAlarmElements makes many varied ones through
 * MakeAlarm. AlarmFileBytes wraps a list of elements in a whole file, which Encode converts
 * through iconv into the encoding the declaration names, and DecodeXml converts back by reading
 * that declaration. WriteFile, ReadFile and the conversions throw std::runtime_error when they
 * fail.
 */
#include "AlarmFixtures.h"

#include <iconv.h>
#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace testsupport {
namespace {

QString Bool(bool value) {
    return value ? "true" : "false";
}

// Escapes &, < and > so that a field text cannot break the element's markup.
QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

}  // namespace

namespace {

// Converts the whole buffer in one iconv call; the input is taken by value because iconv moves a
// non-const pointer through it.
QByteArray Convert(QByteArray input, const QString& from, const QString& to) {
    iconv_t converter = iconv_open(to.toLatin1().constData(), from.toLatin1().constData());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("no converter to " + to.toStdString());
    }
    // The room given for growth is four output bytes for each input byte, plus 16, so 10 input
    // bytes get a 56-byte buffer.
    QByteArray output(input.size() * 4 + 16, '\0');
    char* in = input.data();
    char* out = output.data();
    size_t inLeft = size_t(input.size());
    size_t outLeft = size_t(output.size());
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    // Invalid or truncated input, or output that does not fit, ends in an exception instead of
    // partial text.
    if (result == size_t(-1)) {
        throw std::runtime_error("text does not convert to " + to.toStdString());
    }
    // outLeft is the unused tail of the buffer, so trimming it leaves exactly the converted bytes.
    output.resize(output.size() - qsizetype(outLeft));
    return output;
}

}  // namespace

QByteArray Encode(const QString& text, const QString& encoding) {
    return Convert(text.toUtf8(), "UTF-8", encoding);
}

QString DecodeXml(const QByteArray& bytes) {
    // Only the first 100 bytes, read as Latin-1, are searched for the declared encoding; when none
    // is found, the bytes are taken as UTF-8.
    const QRegularExpression declared("encoding=\"([^\"]+)\"");
    const auto match = declared.match(QString::fromLatin1(bytes.left(100)));
    return QString::fromUtf8(match.hasMatch() ? Convert(bytes, match.captured(1), "UTF-8") : bytes);
}

QString AlarmElement(const TAlarmData& a) {
    // The second arg call fills %10 to %12, the lowest placeholders left after the first call has
    // filled %1 to %9.
    return QStringLiteral(
               "<闹铃><开启>%1</开启><日期>%2</日期><时间>%3</时间><自动删除>%4</自动删除>"
               "<动作>%5</动作><类型>%6</类型><时间间隔>%7</时间间隔><地址>%8</地址>"
               "<开启提示>%9</开启提示><文本>%10</文本><音乐>%11</音乐><图像>%12</图像></闹铃>")
        .arg(Bool(a.Enabled), Escaped(a.Date), Escaped(a.Time), Bool(a.AutoRemove),
             QString::number(a.Action), QString::number(a.Type), Escaped(a.Interval),
             Escaped(a.Path), Bool(a.EnabledHint))
        .arg(Escaped(a.HintText), Escaped(a.Music), Escaped(a.Image));
}

QByteArray AlarmFileBytes(const QStringList& alarmElements, const QString& encoding,
                          const QString& rootName) {
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"%1\"?>\n<%2>\n<配置 版本=\"1\"/>\n"
                             "<闹铃列表>\n%3\n</闹铃列表>\n</%2>\n")
                             .arg(encoding, rootName, alarmElements.join(u'\n'));
    return Encode(text, encoding);
}

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // A write that stores fewer bytes than given also counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    }
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return file.readAll();
}

// Fields not set here keep TAlarmData's defaults.
TAlarmData MakeAlarm(const QString& date, const QString& time, short action, bool autoRemove,
                     bool hint, const QString& text) {
    TAlarmData alarm;
    alarm.Date = date;
    alarm.Time = time;
    alarm.Action = action;
    alarm.AutoRemove = autoRemove;
    alarm.EnabledHint = hint;
    alarm.HintText = text;
    return alarm;
}

QStringList SpreadAlarmElements(int count, bool withActions) {
    QStringList elements;
    elements.reserve(count);
    for (int i = 0; i < count; ++i) {
        // For i = 13 this gives 2027/2/14 at 13:13:13, action 1 when withActions, and AutoRemove
        // false; days stop at 28, so every date exists.
        TAlarmData alarm = MakeAlarm(QStringLiteral("2027/%1/%2").arg(i % 12 + 1).arg(i % 28 + 1),
                                     QStringLiteral("%1:%2:%3")
                                         .arg(i % 24, 2, 10, QChar('0'))
                                         .arg(i % 60, 2, 10, QChar('0'))
                                         .arg(i % 59, 2, 10, QChar('0')),
                                     short(withActions ? i % 6 : 0), i % 2 == 0, true,
                                     QStringLiteral("提醒事项 %1：开会、喝水、休息").arg(i));
        // Each alarm gets its own address.
        alarm.Path = QStringLiteral("https://example.com/page/%1").arg(i);
        alarm.Interval = "0:0";
        elements << AlarmElement(alarm);
    }
    return elements;
}

}  // namespace testsupport
