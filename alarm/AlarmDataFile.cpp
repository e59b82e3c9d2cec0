#include "alarm/AlarmDataFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "lum/Lumbase.h"
#include "platform/ProgramLocation.h"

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

// Raised inside ReadAlarms for a field that cannot be read; ReadAlarms adds the alarm's
// position and the file.
struct UnreadableField {
    QString Problem;  // what follows "第 N 个定时", such as 缺少“开启”
    int Line;         // of the field's element, or of the alarm's when the field is missing
};

QString FieldName(const char* utf8Name) {
    return QString::fromUtf8(utf8Name);
}

struct RequiredField {
    QString Text;
    int Line;
};

RequiredField Required(XmlNodePtr alarm, const char* name) {
    const XmlNodePtr child = alarm.FindChild(name);
    if (!child) {
        throw UnreadableField{QStringLiteral("缺少“%1”").arg(FieldName(name)), alarm.Line()};
    }
    QString text = child.Text();
    if (text.isEmpty()) {
        throw UnreadableField{QStringLiteral("的“%1”为空").arg(FieldName(name)), child.Line()};
    }
    return {std::move(text), child.Line()};
}

[[noreturn]] void RaiseUnconvertible(const char* name, const RequiredField& field,
                                     const QString& expected) {
    // A long value is cut short: the message only has to let the user find it.
    constexpr qsizetype shown = 32;
    const QString value = field.Text.size() > shown ? field.Text.left(shown) + u'…' : field.Text;
    throw UnreadableField{
        QStringLiteral("的“%1”值“%2”无法读取，应为 %3").arg(FieldName(name), value, expected),
        field.Line};
}

bool RequiredBool(XmlNodePtr alarm, const char* name) {
    const RequiredField field = Required(alarm, name);
    const QString text = field.Text.trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok) {
        RaiseUnconvertible(name, field, QStringLiteral("true 或 false"));
    }
    return number != 0;
}

std::int16_t RequiredInt16(XmlNodePtr alarm, const char* name) {
    const RequiredField field = Required(alarm, name);
    bool ok = false;
    const short number = field.Text.trimmed().toShort(&ok);
    if (!ok) {
        RaiseUnconvertible(name, field, QStringLiteral("-32768 到 32767 之间的整数"));
    }
    return number;
}

QString BoolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

UnicodeString ComputeAlarmFilePath() {
    const QString fileName = QStringLiteral("AlarmData.xml");
    const QString besideProgram = lum::GetAppPath() + fileName;
    const QString folder = QFileInfo(besideProgram).absolutePath();
    // A portable copy keeps its list beside itself; an installed one (a folder the user
    // cannot write, or Windows' Program Files) in the user's data folder.
    if (!platform::IsSharedProgramFolder(folder) &&
        (QFileInfo::exists(besideProgram) || platform::IsWritableFolder(folder))) {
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
            alarm->Date = Required(node, kDate).Text;
            alarm->Time = Required(node, kTime).Text;
            alarm->AutoRemove = RequiredBool(node, kAutoRemove);
            alarm->Action = RequiredInt16(node, kAction);
            alarm->Type = RequiredInt16(node, kType);
            alarm->Interval = node.ChildValue(kInterval);
            alarm->Path = node.ChildValue(kPath);
            alarm->EnabledHint = RequiredBool(node, kEnabledHint);
            alarm->HintText = node.ChildValue(kHintText);
            alarm->Music = node.ChildValue(kMusic);
            alarm->Image = node.ChildValue(kImage);
        } catch (const UnreadableField& error) {
            // The message begins as it always has; callers may look for that beginning.
            throw Exception(
                QStringLiteral("读取定时列表出错 - %1：第 %1 个定时%2（文件 %3 第 %4 行）")
                    .arg(QString::number(position), error.Problem, FileName,
                         QString::number(error.Line)));
        }
        Items->Add(alarm.release());
    }
}

void TAlarmDataFile::SetData() {
    // The document refuses what it could not write in a form that reads back: a text too
    // long or with a character XML forbids, a name the file's encoding cannot hold. Say
    // which file could not be saved and, for a text, which alarm and field. Only the texts
    // that changed are checked, so an unchanged list costs nothing more.
    int position = 0;  // of the alarm being written
    try {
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
        static constexpr const char* fieldNames[] = {
            kEnabled,  kDate, kTime,        kAutoRemove, kAction, kType,
            kInterval, kPath, kEnabledHint, kHintText,   kMusic,  kImage};
        std::vector<XmlNodePtr> nodes = list.ResetChildElements(kAlarm, Items->GetCount());
        for (int i = 0; i < Items->GetCount(); ++i) {
            position = i + 1;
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
    } catch (const platform::XmlTextError& error) {
        throw Exception(
            QStringLiteral("无法保存 %1：第 %2 个定时的“%3”%4")
                .arg(FileName, QString::number(position), error.ElementName, error.Fault));
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("无法保存 %1：%2").arg(FileName, error.Message));
    }
}
