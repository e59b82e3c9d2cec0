#pragma once

// A long list of like records in an XML file, kept out of the document model: while the file
// is parsed each record goes straight to its owner, and when the document is written the
// records come from the owner one at a time. A list of 100,000 records then costs what its
// owner keeps of them, not a tree of a few million nodes.

#include <QString>
#include <cstring>
#include <span>
#include <vector>

namespace platform {

// One child element of a record, as read.
struct XmlRecordField {
    const char* Name = nullptr;  // UTF-8; valid during XmlRecordList::ReadRecord only
    QString Text;                // all the text inside it
    int Line = 0;                // of its start tag
};

// One element child of the list element, as read: its own child elements, in order.
struct XmlRecord {
    int Line = 0;  // of its start tag
    std::vector<XmlRecordField> Fields;

    // The first field of that name; null when there is none.
    const XmlRecordField* Find(const char* utf8Name) const {
        for (const XmlRecordField& field : Fields) {
            if (std::strcmp(field.Name, utf8Name) == 0) {
                return &field;
            }
        }
        return nullptr;
    }
};

class XmlRecordList {
public:
    virtual ~XmlRecordList() = default;

    // The list element: the first child of the document element with this name (UTF-8).
    // Its element children are the records; anything else in it is dropped on save.
    virtual const char* ListElementName() const = 0;

    // Reading: BeginReading before a parse, then ReadRecord for each record in file order.
    // The parse may still fail after some records were read. Neither may throw.
    virtual void BeginReading() = 0;
    virtual void ReadRecord(const XmlRecord& record) = 0;

    // Writing: RecordCount elements named RecordElementName, each with one child element per
    // field name holding the texts RecordTexts gives, in that order. A text the file could not
    // hold stops the save with an error naming the record by RecordLabel ("第 3 个定时").
    virtual int RecordCount() const = 0;
    virtual const char* RecordElementName() const = 0;
    virtual std::span<const char* const> FieldNames() const = 0;
    virtual void RecordTexts(int index, std::span<QString> texts) const = 0;
    virtual QString RecordLabel(int index) const = 0;
};

}  // namespace platform
