#pragma once

// A small XML document model over libxml2: the operations the program's data files need,
// with names given as NUL-terminated UTF-8 and texts as QString. Files are read in whatever
// encoding they declare and written back in it; characters the encoding cannot hold are written as
// character references, so no text is lost.

#include <QByteArray>
#include <QString>
#include <span>
#include <vector>

#include "platform/BaseTypes.h"
#include "platform/XmlRecordList.h"

struct _xmlNode;
struct _xmlDoc;

namespace platform {

// The longest text, in UTF-8 bytes, that XmlDocument reads back in one text node: libxml2's
// limit when its "huge" option is off. Every setter below refuses a longer text, so that no
// document this program writes is one it cannot load again.
inline constexpr qsizetype kMaxXmlTextBytes = 10'000'000;

// Why `text` cannot be written as XML text that reads back the same (longer than
// kMaxXmlTextBytes, or holding a character XML 1.0 does not allow); empty when it can.
QString XmlTextFault(const QString& text);

// Raised by the setters below instead of storing an element's text that XmlTextFault finds
// fault with; it carries the parts, so that a caller can say which record the text was for.
class XmlTextError final : public Exception {
public:
    XmlTextError(QString elementName, QString fault);
    QString ElementName;
    QString Fault;
};

// A non-owning handle to one element of an XmlDocument; valid while the element is.
class XmlNode final {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }

    QString NodeName() const;
    // The element's text content.
    QString Text() const;
    // The line of the file on which the element starts; 0 for an element not read from a file.
    // Beyond line 65535 libxml2 keeps no line for elements, and the line of the first text
    // inside the element stands in for it.
    int Line() const;

    // Child elements only: text, comments and the like between them are not counted.
    XmlNode FirstChild() const;
    XmlNode NextSibling() const;
    int ChildCount() const;
    XmlNode FindChild(const char* utf8Name) const;

    // The text of the first child element of that name; empty when there is none or its
    // text is empty. Never creates the child.
    QString ChildValue(const char* utf8Name) const;
    // The setters below raise XmlTextError instead of storing a text that XmlTextFault
    // finds fault with (Exception for an attribute's value), and Exception for a name that
    // the document's encoding cannot write or that is too long to read back.
    // SetChildElements may have stored the texts before the one at fault.
    // Sets the text of the first child of that name, appending the child when it is missing.
    void SetChildValue(const char* utf8Name, const QString& text);
    // Appends a new child element, with the text when one is given.
    XmlNode AddChild(const char* utf8Name, const QString& text = QString());
    void SetAttribute(const char* utf8Name, const QString& value);
    void RemoveAllChildren();

    // Makes the children exactly `count` elements named `name`, returned in order: such
    // elements without attributes are kept, every other child is removed, and new ones are
    // appended as needed.
    std::vector<XmlNode> ResetChildElements(const char* utf8Name, int count);
    // Makes the children exactly these elements with these texts, in this order. Children
    // already of that shape are updated in place: saving a long list then costs text
    // comparisons instead of rebuilding every node.
    void SetChildElements(std::span<const char* const> utf8Names, std::span<const QString> texts);

private:
    _xmlNode* node_ = nullptr;
};

class XmlDocument final {
public:
    // An empty document of XML version "1.0".
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Parses the file; on any failure raises Exception naming the file and, for a parse
    // error, the line, and the document keeps what it held before. A document type is
    // accepted only as a bare name (<!DOCTYPE Root>): declarations, external identifiers and
    // entity references other than the five predefined ones are refused as soon as they are
    // met, so that nothing is ever expanded or fetched.
    // With `records`, the records of its list element go to it instead of into the document
    // (see XmlRecordList.h).
    void LoadFromFile(const QString& path, XmlRecordList* records = nullptr);
    void LoadFromBytes(const QByteArray& content, const QString& nameForErrors,
                       XmlRecordList* records = nullptr);
    // Writes the whole document atomically (temporary file and rename).
    void SaveToFile(const QString& path, const XmlRecordList* records = nullptr) const;
    // The serialised document: declaration in the declared encoding, one element per line,
    // indented by one tab per level. With `records`, the list element holds exactly their
    // elements, written one at a time, whatever the document holds there; without a list
    // element to hold them, Exception.
    QByteArray SaveToBytes(const XmlRecordList* records = nullptr) const;

    QString Encoding() const;
    void SetEncoding(const QString& encoding);
    QString Version() const;
    void SetVersion(const QString& version);

    XmlNode DocumentElement() const;
    XmlNode AddDocumentElement(const char* utf8Name);

private:
    _xmlDoc* doc_;
    // The size of the text the document was parsed from: a large one, once freed, leaves
    // much memory that the process gives back to the system.
    qsizetype parsedBytes_ = 0;
};

}  // namespace platform
