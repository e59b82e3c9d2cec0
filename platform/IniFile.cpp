/*
 * Keeps an INI document in memory by wrapping CSimpleIniA in a private Document, converting every
 * QString to UTF-8 bytes at the boundary and back. The named-file constructor loads the file
 * through SetText. Every read and write then acts on the in-memory document, and UpdateFile
 * serializes it with Text and replaces the file atomically. Name lists are returned in load order
 * rather than the library's own order.
 */
#include "platform/IniFile.h"

#include <QFileInfo>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/BaseTypes.h"

// Plain char storage: the texts stay UTF-8 bytes and no conversion library is needed.
#define SI_NO_CONVERSION
// Debian's SimpleIni keeps the template bodies behind this switch.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace platform {

// CSimpleIniA compares section and key names ignoring ASCII case.
class IniFile::Document final : public CSimpleIniA {
public:
    // UTF-8 data, one value per key (writing an existing key replaces it), and no multi-line
    // values.
    Document() : CSimpleIniA(/*a_bIsUtf8=*/true, /*a_bMultiKey=*/false, /*a_bMultiLine=*/false) {}
};

namespace {

std::string Utf8(const QString& text) {
    return text.toStdString();
}

QString FromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

// The list is copied because sorting changes it; LoadOrder puts names back in the order they were
// loaded or added.
QStringList Names(const CSimpleIniA::TNamesDepend& entries) {
    CSimpleIniA::TNamesDepend ordered = entries;
    ordered.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList names;
    for (const auto& entry : ordered) {
        names.append(FromUtf8(entry.pItem));
    }
    return names;
}

}  // namespace

IniFile::IniFile() : document_(std::make_unique<Document>()) {}

// For a missing file nothing is read, but the name is kept, so UpdateFile later creates the file.
IniFile::IniFile(const QString& fileName)
    : document_(std::make_unique<Document>()), fileName_(fileName) {
    if (QFileInfo::exists(fileName)) {
        SetText(ReadWholeFile(fileName));
    }
}

IniFile::~IniFile() = default;

// Resetting first keeps old content from merging with the new; the second reset discards a partial
// parse. The message names fileName_, which is empty for a document made without a file.
void IniFile::SetText(const QByteArray& text) {
    document_->Reset();
    if (document_->LoadData(text.constData(), static_cast<size_t>(text.size())) < 0) {
        document_->Reset();
        throw Exception(QStringLiteral("无法读取 INI 内容 %1").arg(fileName_));
    }
}

QByteArray IniFile::Text() const {
    std::string text;
    document_->Save(text);
    return QByteArray::fromStdString(text);
}

// A missing section gives a negative size, so an existing but empty section still counts (size 0).
bool IniFile::SectionExists(const QString& section) const {
    return document_->GetSectionSize(Utf8(section).c_str()) >= 0;
}

// An empty value is still a non-null text, so a key written as "" exists.
bool IniFile::ValueExists(const QString& section, const QString& key) const {
    return document_->GetValue(Utf8(section).c_str(), Utf8(key).c_str()) != nullptr;
}

QStringList IniFile::ReadSections() const {
    CSimpleIniA::TNamesDepend sections;
    document_->GetAllSections(sections);
    return Names(sections);
}

QStringList IniFile::ReadSection(const QString& section) const {
    CSimpleIniA::TNamesDepend keys;
    document_->GetAllKeys(Utf8(section).c_str(), keys);
    return Names(keys);
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const char* value = document_->GetValue(Utf8(section).c_str(), Utf8(key).c_str());
    return value ? FromUtf8(value) : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    // A missing key yields an empty text, which fails to parse and gives the default; " 42 " reads
    // as 42, while "0x10" is not base 10 and gives the default.
    const int value = ReadString(section, key, QString()).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    bool ok = false;
    // "2" reads as true; "yes" is not an integer and gives the default.
    const int value = ReadString(section, key, QString()).trimmed().toInt(&ok, 10);
    return ok ? value != 0 : defaultValue;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // The section and key are created when absent.
    document_->SetValue(Utf8(section).c_str(), Utf8(key).c_str(), Utf8(value).c_str());
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
    document_->Delete(Utf8(section).c_str(), Utf8(key).c_str());
}

void IniFile::EraseSection(const QString& section) {
    // A null key removes the section together with all its keys.
    document_->Delete(Utf8(section).c_str(), nullptr);
}

void IniFile::Clear() {
    document_->Reset();
}

void IniFile::UpdateFile() const {
    // Checked before serializing, so a document without a backing file fails without writing
    // anything.
    if (fileName_.isEmpty()) {
        throw Exception(QStringLiteral("INI 内容没有对应的文件，无法保存"));
    }
    WriteFileAtomically(fileName_, Text());
}

}  // namespace platform
