#pragma once

// An INI file held in memory: read at once from a file or from a text, read and changed in
// memory, written back whole on request. Section and key names match without regard to
// (ASCII) case; the order of sections and keys is kept. Texts are UTF-8 on disk.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

class IniFile final {
public:
    // An empty document with no backing file.
    IniFile();
    // Reads the whole file; a missing file gives an empty document. Raises Exception naming
    // the file when it exists but cannot be read.
    explicit IniFile(const QString& fileName);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Replaces the whole content with the INI text (UTF-8, a byte-order mark is skipped).
    void SetText(const QByteArray& text);
    QByteArray Text() const;

    QString FileName() const { return fileName_; }

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    // The key names of one section, in file order.
    QStringList ReadSection(const QString& section) const;

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // A decimal integer; a missing key or a value that is not one gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // "0" is false, any other integer true; anything else gives the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);
    void Clear();

    // Writes the whole document to the file it was read from, atomically. Raises Exception
    // naming the file when it cannot be written, or when there is no backing file.
    void UpdateFile() const;

private:
    class Document;
    std::unique_ptr<Document> document_;
    QString fileName_;
};

}  // namespace platform

// The name the utility library's settings classes know it by.
using TMemIniFile = platform::IniFile;
