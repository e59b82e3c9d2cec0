#include "alarm/AlarmDataFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <span>
#include <utility>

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

// Raised while an alarm is read for a field that cannot be read; the caller adds the alarm's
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

RequiredField Required(const platform::XmlRecord& alarm, const char* name) {
    const platform::XmlRecordField* field = alarm.Find(name);
    if (!field) {
        throw UnreadableField{QStringLiteral("缺少“%1”").arg(FieldName(name)), alarm.Line};
    }
    if (field->Text.isEmpty()) {
        throw UnreadableField{QStringLiteral("的“%1”为空").arg(FieldName(name)), field->Line};
    }
    return {field->Text, field->Line};
}

QString Optional(const platform::XmlRecord& alarm, const char* name) {
    const platform::XmlRecordField* field = alarm.Find(name);
    return field ? field->Text : QString();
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

bool RequiredBool(const platform::XmlRecord& alarm, const char* name) {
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

std::int16_t RequiredInt16(const platform::XmlRecord& alarm, const char* name) {
    const RequiredField field = Required(alarm, name);
    bool ok = false;
    const short number = field.Text.trimmed().toShort(&ok);
    if (!ok) {
        RaiseUnconvertible(name, field, QStringLiteral("-32768 到 32767 之间的整数"));
    }
    return number;
}

// The alarm one element of the list holds; raises UnreadableField.
std::unique_ptr<TAlarmData> AlarmOf(const platform::XmlRecord& element) {
    auto alarm = std::make_unique<TAlarmData>();
    alarm->Enabled = RequiredBool(element, kEnabled);
    alarm->Date = Required(element, kDate).Text;
    alarm->Time = Required(element, kTime).Text;
    alarm->AutoRemove = RequiredBool(element, kAutoRemove);
    alarm->Action = RequiredInt16(element, kAction);
    alarm->Type = RequiredInt16(element, kType);
    alarm->Interval = Optional(element, kInterval);
    alarm->Path = Optional(element, kPath);
    alarm->EnabledHint = RequiredBool(element, kEnabledHint);
    alarm->HintText = Optional(element, kHintText);
    alarm->Music = Optional(element, kMusic);
    alarm->Image = Optional(element, kImage);
    return alarm;
}

QString UnreadableMessage(int position, const UnreadableField& error, const QString& fileName) {
    // The message begins as it always has; callers may look for that beginning.
    return QStringLiteral("读取定时列表出错 - %1：第 %1 个定时%2（文件 %3 第 %4 行）")
        .arg(QString::number(position), error.Problem, fileName, QString::number(error.Line));
}

// The twelve fields in the order they are written.
constexpr const char* kFieldNames[] = {kEnabled,  kDate, kTime,        kAutoRemove,
                                       kAction,   kType, kInterval,    kPath,
                                       kEnabledHint, kHintText, kMusic, kImage};

QString BoolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The texts of the alarm's fields, in the order of kFieldNames.
void FieldTexts(const TAlarmData& alarm, std::span<QString> texts) {
    texts[0] = BoolText(alarm.Enabled);
    texts[1] = alarm.Date;
    texts[2] = alarm.Time;
    texts[3] = BoolText(alarm.AutoRemove);
    texts[4] = QString::number(alarm.Action);
    texts[5] = QString::number(alarm.Type);
    texts[6] = alarm.Interval;
    texts[7] = alarm.Path;
    texts[8] = BoolText(alarm.EnabledHint);
    texts[9] = alarm.HintText;
    texts[10] = alarm.Music;
    texts[11] = alarm.Image;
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

// The alarms of the file go to and from Items without becoming nodes of the document.
class TAlarmDataFile::TAlarmRecords final : public platform::XmlRecordList {
public:
    explicit TAlarmRecords(TAlarmDataFile& file) : File(file) {}

    const char* ListElementName() const override { return kAlarmList; }
    void BeginReading() override {
        Read.clear();
        Unreadable.clear();
    }
    void ReadRecord(const platform::XmlRecord& record) override {
        if (!Unreadable.isEmpty()) {
            return;  // reading stopped at an alarm that did not read
        }
        try {
            Read.push_back(AlarmOf(record));
        } catch (const UnreadableField& error) {
            Unreadable = UnreadableMessage(int(Read.size()) + 1, error, File.FileName);
        }
    }
    int RecordCount() const override { return File.Items->GetCount(); }
    const char* RecordElementName() const override { return kAlarm; }
    std::span<const char* const> FieldNames() const override { return kFieldNames; }
    void RecordTexts(int index, std::span<QString> texts) const override {
        FieldTexts(*File.Items->GetItem(index), texts);
    }
    QString RecordLabel(int index) const override {
        return QStringLiteral("第 %1 个定时").arg(index + 1);
    }

    // What the last parse read: the alarms up to the first that did not read, and its error.
    std::vector<std::unique_ptr<TAlarmData>> Read;
    QString Unreadable;

private:
    TAlarmDataFile& File;
};

TAlarmDataFile::TAlarmDataFile()
    : Items(std::make_unique<lum::TItems<TAlarmData>>()),
      FRecords(std::make_unique<TAlarmRecords>(*this)) {
    FileName = AlarmFilePath();
}

TAlarmDataFile::~TAlarmDataFile() = default;

platform::XmlRecordList* TAlarmDataFile::RecordList() {
    return FRecords.get();
}

void TAlarmDataFile::GetData() {
    Items->Clear();
    for (std::unique_ptr<TAlarmData>& alarm : FRecords->Read) {
        Items->Add(alarm.release());
    }
    FRecords->Read.clear();
    if (!FRecords->Unreadable.isEmpty()) {
        throw Exception(std::exchange(FRecords->Unreadable, QString()));
    }
    // A document holding its alarms as elements (one not parsed through RecordList()).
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
        platform::XmlRecord element;
        element.Line = node.Line();
        std::vector<QByteArray> names;  // the fields' names; their bytes stay put as it grows
        for (XmlNodePtr child = node.FirstChild(); child; child = child.NextSibling()) {
            names.push_back(child.NodeName().toUtf8());
            element.Fields.push_back({names.back().constData(), child.Text(), child.Line()});
        }
        try {
            Items->Add(AlarmOf(element).release());
        } catch (const UnreadableField& error) {
            throw Exception(UnreadableMessage(position, error, FileName));
        }
    }
}

void TAlarmDataFile::SetData() {
    // The alarms themselves are written by the save, from Items (RecordList()).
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
    list.RemoveAllChildren();
}
