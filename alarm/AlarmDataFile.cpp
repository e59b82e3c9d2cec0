#include "alarm/AlarmDataFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "lum/Lumbase.h"

namespace {

// Element names of the file format (UTF-8, as the document model takes them).
constexpr char kSettings[] = "配置";
constexpr char kVersionAttribute[] = "版本";
constexpr char kAlarmList[] = "闹铃列表";
constexpr char kAlarm[] = "闹铃";
constexpr char kEnabled[] = "开启";
constexpr char kDate[] = "日期";
constexpr char kTime[] = "时间";
constexpr char kAutoRemove[] = "自动删除";
constexpr char kAction[] = "动作";
constexpr char kType[] = "类型";
constexpr char kInterval[] = "时间间隔";
constexpr char kPath[] = "地址";
constexpr char kEnabledHint[] = "开启提示";
constexpr char kHintText[] = "文本";
constexpr char kMusic[] = "音乐";
constexpr char kImage[] = "图像";

// Raised inside ReadAlarms for an element that cannot be read; turned into the positioned
// message there.
struct UnreadableAlarm {};

QString Required(XmlNodePtr node, const char* name) {
    QString text = node.ChildValue(name);
    if (text.isEmpty()) {
        throw UnreadableAlarm{};
    }
    return text;
}

bool RequiredBool(XmlNodePtr node, const char* name) {
    const QString text = Required(node, name).trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok) {
        throw UnreadableAlarm{};
    }
    return number != 0;
}

std::int16_t RequiredInt16(XmlNodePtr node, const char* name) {
    bool ok = false;
    const short number = Required(node, name).trimmed().toShort(&ok);
    if (!ok) {
        throw UnreadableAlarm{};
    }
    return number;
}

QString BoolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

UnicodeString ComputeAlarmFilePath() {
    const QString fileName = QStringLiteral("AlarmData.xml");
    const QString besideProgram = lum::GetAppPath() + fileName;
    const QFileInfo folder(QFileInfo(besideProgram).absolutePath());
    if (QFileInfo::exists(besideProgram) || folder.isWritable()) {
        return besideProgram;
    }
    const QString userFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/chengchuan-timer");
    QDir().mkpath(userFolder);
    return userFolder + u'/' + fileName;
}

}  // namespace

const UnicodeString& AlarmFilePath() {
    static const UnicodeString path = ComputeAlarmFilePath();
    return path;
}

TAlarmDataFile::TAlarmDataFile() : Items(std::make_unique<lum::TItems<TAlarmData>>()) {
    FileName = AlarmFilePath();
}

TAlarmDataFile::~TAlarmDataFile() = default;

void TAlarmDataFile::GetData() {
    Items->Clear();
    const XmlNodePtr list = GetRootNode().FindChild(kAlarmList);
    const XmlNodePtr first = list.FirstChild();
    if (first) {
        ReadAlarms(first);
    }
}

void TAlarmDataFile::ReadAlarms(XmlNodePtr FirstNode) {
    int position = 0;
    for (XmlNodePtr node = FirstNode; node; node = node.NextSibling()) {
        ++position;
        auto alarm = std::make_unique<TAlarmData>();
        try {
            alarm->Enabled = RequiredBool(node, kEnabled);
            alarm->Date = Required(node, kDate);
            alarm->Time = Required(node, kTime);
            alarm->AutoRemove = RequiredBool(node, kAutoRemove);
            alarm->Action = RequiredInt16(node, kAction);
            alarm->Type = RequiredInt16(node, kType);
            alarm->Interval = node.ChildValue(kInterval);
            alarm->Path = node.ChildValue(kPath);
            alarm->EnabledHint = RequiredBool(node, kEnabledHint);
            alarm->HintText = node.ChildValue(kHintText);
            alarm->Music = node.ChildValue(kMusic);
            alarm->Image = node.ChildValue(kImage);
        } catch (const UnreadableAlarm&) {
            throw Exception(QStringLiteral("读取定时列表出错 - %1").arg(position));
        }
        Items->Add(alarm.release());
    }
}

void TAlarmDataFile::SetData() {
    XmlNodePtr root = GetRootNode();
    if (!root) {
        root = XMLDoc->AddDocumentElement(RootName.toUtf8().constData());
    }
    if (!root.FindChild(kSettings)) {
        root.AddChild(kSettings).SetAttribute(kVersionAttribute, QStringLiteral("1"));
    }
    XmlNodePtr list = root.FindChild(kAlarmList);
    if (!list) {
        list = root.AddChild(kAlarmList);
    }
    // The list ends up holding exactly one "闹铃" with the twelve fields per alarm; nodes
    // already of that shape are reused rather than rebuilt.
    static constexpr const char* fieldNames[] = {kEnabled,     kDate,     kTime,     kAutoRemove,
                                                 kAction,      kType,     kInterval, kPath,
                                                 kEnabledHint, kHintText, kMusic,    kImage};
    std::vector<XmlNodePtr> nodes = list.ResetChildElements(kAlarm, Items->GetCount());
    for (int i = 0; i < Items->GetCount(); ++i) {
        const TAlarmData& alarm = *Items->GetItem(i);
        const QString texts[] = {BoolText(alarm.Enabled),
                                 alarm.Date,
                                 alarm.Time,
                                 BoolText(alarm.AutoRemove),
                                 QString::number(alarm.Action),
                                 QString::number(alarm.Type),
                                 alarm.Interval,
                                 alarm.Path,
                                 BoolText(alarm.EnabledHint),
                                 alarm.HintText,
                                 alarm.Music,
                                 alarm.Image};
        nodes[size_t(i)].SetChildElements(fieldNames, texts);
    }
}
