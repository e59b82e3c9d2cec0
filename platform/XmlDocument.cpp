#include "platform/XmlDocument.h"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <QRegularExpression>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/AtomicFile.h"
#include "platform/BaseTypes.h"
#include "platform/XmlEncodings.h"
#include "platform/XmlRecordReader.h"

namespace platform {

static_assert(kMaxXmlTextBytes == XML_MAX_TEXT_LENGTH, "the save limit must be the load limit");

QString XmlTextFault(const QString& text) {
    // Only a text of more than a third of the limit in UTF-16 units can pass it in UTF-8.
    if (text.size() > kMaxXmlTextBytes / 3) {
        const qsizetype bytes = text.toUtf8().size();
        if (bytes > kMaxXmlTextBytes) {
            return QStringLiteral("长 %1 字节，超过本程序能读回的上限 %2 字节")
                .arg(bytes)
                .arg(kMaxXmlTextBytes);
        }
    }
    // A first pass without branches, which the compiler vectorises: a save checks every
    // alarm text, and almost none has anything below U+0020 or at the very top.
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    char16_t lowest = 0xFFFF;
    char16_t highest = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        lowest = std::min(lowest, units[i]);
        highest = std::max(highest, units[i]);
    }
    const bool suspicious = lowest < 0x20 || highest >= 0xFFFE;
    for (qsizetype i = 0; suspicious && i < text.size(); ++i) {
        const char16_t unit = units[i];
        // XML 1.0 forbids the C0 controls but tab, line feed and carriage return, and
        // U+FFFE/U+FFFF; written anyway, the file would not parse.
        const bool allowed =
            unit >= 0x20 ? unit < 0xFFFE : (unit == 0x9 || unit == 0xA || unit == 0xD);
        if (!allowed) {
            return QStringLiteral("含有 XML 文件不能保存的字符 U+%1")
                .arg(QString::number(unit, 16).toUpper().rightJustified(4, u'0'));
        }
    }
    return {};
}

XmlTextError::XmlTextError(QString elementName, QString fault)
    : Exception(QStringLiteral("元素“%1”的内容%2，不能写入 XML 文档").arg(elementName, fault)),
      ElementName(std::move(elementName)),
      Fault(std::move(fault)) {}

namespace {

const xmlChar* AsXml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

QString FromXml(const xmlChar* text) {
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

QByteArray ToXml(const QString& text) {
    return text.toUtf8();
}

const xmlChar* AsXml(const QByteArray& bytes) {
    return reinterpret_cast<const xmlChar*>(bytes.constData());
}

bool NameIs(const xmlNode* node, const char* name) {
    return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

xmlNode* NextElement(xmlNode* node) {
    while (node && node->type != XML_ELEMENT_NODE) {
        node = node->next;
    }
    return node;
}

// The first error of a parse: the one that tells what is wrong, later ones follow from it.
struct FirstError {
    bool Seen = false;
    bool Encoding = false;  // the input did not decode in its declared encoding
    int Line = 0;
    QString Message;
};

void RecordFirstError(void* data, xmlErrorPtr error) {
    auto* first = static_cast<FirstError*>(data);
    if (!first->Seen && error && error->level >= XML_ERR_ERROR) {
        first->Seen = true;
        first->Encoding = error->domain == XML_FROM_I18N;
        first->Line = error->line;
        first->Message = QString::fromUtf8(error->message ? error->message : "").trimmed();
    }
}

// Sends libxml2's errors on this thread to a FirstError for as long as it lives; this also
// keeps them off stderr.
class ScopedErrorCapture final {
public:
    explicit ScopedErrorCapture(FirstError* first) {
        xmlSetStructuredErrorFunc(first, RecordFirstError);
    }
    ~ScopedErrorCapture() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
    ScopedErrorCapture(const ScopedErrorCapture&) = delete;
    ScopedErrorCapture& operator=(const ScopedErrorCapture&) = delete;
};

void FreeNode(xmlNode* node) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

// Raised before a text goes into the document that the loader would refuse to read back.
void RequireStorableContent(const xmlChar* elementName, const QString& text) {
    QString fault = XmlTextFault(text);
    if (!fault.isEmpty()) {
        throw XmlTextError(FromXml(elementName), std::move(fault));
    }
}

void RequireStorableValue(const char* attributeName, const QString& value) {
    const QString fault = XmlTextFault(value);
    if (!fault.isEmpty()) {
        throw Exception(QStringLiteral("属性“%1”的值%2，不能写入 XML 文档")
                            .arg(QString::fromUtf8(attributeName), fault));
    }
}

bool IsUnicodeEncoding(const char* encoding) {
    return qstrnicmp(encoding, "UTF", 3) == 0 || qstrnicmp(encoding, "UCS", 3) == 0;
}

// Whether libxml2 can write the name in that encoding. It writes a character the encoding
// lacks as a character reference, which is fine in a text but makes a name unreadable.
bool NameFitsEncoding(const char* utf8Name, const char* encoding) {
    xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(encoding);
    if (!handler) {
        return true;  // the save itself reports an encoding it cannot write
    }
    xmlBuffer* in = xmlBufferCreate();
    xmlBuffer* out = xmlBufferCreate();
    bool fits = false;
    if (in && out && xmlBufferCat(in, AsXml(utf8Name)) == 0) {
        xmlCharEncOutFunc(handler, out, in);
        const char* written = reinterpret_cast<const char*>(xmlBufferContent(out));
        fits = xmlBufferLength(in) == 0 && std::strstr(written ? written : "", "&#") == nullptr;
    }
    xmlBufferFree(out);
    xmlBufferFree(in);
    xmlCharEncCloseFunc(handler);
    return fits;
}

// Raised before a name goes into the document that the loader would refuse to read back:
// one longer than libxml2 reads, or one the document's encoding cannot write.
void RequireWritableName(const xmlDoc* doc, const char* utf8Name) {
    const size_t length = std::strlen(utf8Name);
    if (length > XML_MAX_NAME_LENGTH) {
        throw Exception(QStringLiteral("名称长 %1 字节，超过本程序能读回的上限 %2 字节")
                            .arg(length)
                            .arg(XML_MAX_NAME_LENGTH));
    }
    const char* encoding =
        doc && doc->encoding ? reinterpret_cast<const char*>(doc->encoding) : nullptr;
    const bool ascii = std::all_of(utf8Name, utf8Name + length,
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !encoding || IsUnicodeEncoding(encoding)) {
        return;
    }
    // The same few names are added over and over: remember the pairs that fit.
    thread_local std::vector<std::pair<QByteArray, QByteArray>> fitting;
    for (const auto& [knownEncoding, knownName] : fitting) {
        if (knownName == utf8Name && knownEncoding == encoding) {
            return;
        }
    }
    if (!NameFitsEncoding(utf8Name, encoding)) {
        throw Exception(QStringLiteral("名称“%1”无法用文档的编码 %2 写出，不能写入 XML 文档")
                            .arg(QString::fromUtf8(utf8Name), QString::fromLatin1(encoding)));
    }
    if (fitting.size() >= 64) {
        fitting.clear();
    }
    fitting.emplace_back(QByteArray(encoding), QByteArray(utf8Name));
}

struct ParserContextDeleter {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// A data file needs no document type. Anything in one beyond a bare name is refused where
// the parser meets it, before libxml2 stores, expands or fetches anything: a file of nested
// entities ("billion laughs") then costs no more than reading up to its first declaration.
// The parser hands the SAX callbacks its context; the context's _private points here.
class DoctypeGuard final {
public:
    explicit DoctypeGuard(xmlParserCtxt* context) {
        context->_private = this;
        xmlSAXHandler* sax = context->sax;
        sax->internalSubset = OnDoctype;
        sax->entityDecl = OnEntityDeclaration;
        sax->unparsedEntityDecl = OnUnparsedEntityDeclaration;
        sax->elementDecl = OnElementDeclaration;
        sax->attributeDecl = OnAttributeDeclaration;
        sax->notationDecl = OnNotationDeclaration;
        sax->reference = OnEntityReference;
    }

    bool Refused = false;
    int Line = 0;
    QString Reason;

private:
    static void Refuse(void* context, const QString& reason) {
        auto* parser = static_cast<xmlParserCtxt*>(context);
        auto* guard = static_cast<DoctypeGuard*>(parser->_private);
        if (!guard->Refused) {
            guard->Refused = true;
            guard->Line = xmlSAX2GetLineNumber(context);
            guard->Reason = reason;
        }
        xmlStopParser(parser);
    }
    static void RefuseDeclaration(void* context, const char* kind, const xmlChar* name) {
        Refuse(context, QStringLiteral("不接受%1声明“%2”：本程序的数据文件不使用文档类型定义，"
                                       "只允许不带内容的 <!DOCTYPE 名称>")
                            .arg(QString::fromUtf8(kind), FromXml(name)));
    }

    static void OnDoctype(void* context, const xmlChar* name, const xmlChar* publicId,
                          const xmlChar* systemId) {
        if (publicId || systemId) {
            Refuse(context, QStringLiteral("不接受引用外部文档类型定义“%1”的 DOCTYPE")
                                .arg(FromXml(systemId ? systemId : publicId)));
            return;
        }
        xmlSAX2InternalSubset(context, name, publicId, systemId);  // kept and written back
    }
    static void OnEntityDeclaration(void* context, const xmlChar* name, int, const xmlChar*,
                                    const xmlChar*, xmlChar*) {
        RefuseDeclaration(context, "实体", name);
    }
    static void OnUnparsedEntityDeclaration(void* context, const xmlChar* name, const xmlChar*,
                                            const xmlChar*, const xmlChar*) {
        RefuseDeclaration(context, "实体", name);
    }
    static void OnElementDeclaration(void* context, const xmlChar* name, int, xmlElementContent*) {
        RefuseDeclaration(context, "元素", name);
    }
    static void OnAttributeDeclaration(void* context, const xmlChar*, const xmlChar* name, int, int,
                                       const xmlChar*, xmlEnumeration* values) {
        xmlFreeEnumeration(values);  // the callback owns it
        RefuseDeclaration(context, "属性", name);
    }
    static void OnNotationDeclaration(void* context, const xmlChar* name, const xmlChar*,
                                      const xmlChar*) {
        RefuseDeclaration(context, "记法", name);
    }
    static void OnEntityReference(void* context, const xmlChar* name) {
        Refuse(context, QStringLiteral("不接受实体引用“&%1;”").arg(FromXml(name)));
    }
};

// The encoding named in the XML declaration; empty when there is none.
QString DeclaredEncoding(const QByteArray& content) {
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*?encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    return declaration.match(QString::fromLatin1(content.left(256))).captured(1);
}

// libxml2 reports a byte that does not decode in the declared encoding without a line.
// Decoding the content again with the same converter stops at that byte; its line is the
// number of line feeds before it, plus one. 0 when the content decodes or the encoding is
// not known.
int LineOfFirstUndecodableByte(const QByteArray& content, const QString& encoding) {
    xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(encoding.toLatin1().constData());
    if (!handler) {
        return 0;
    }
    xmlBuffer* in = xmlBufferCreateSize(size_t(content.size()) + 1);
    xmlBuffer* out = xmlBufferCreate();
    int line = 0;
    if (in && out && xmlBufferAdd(in, AsXml(content.constData()), int(content.size())) == 0) {
        // On failure the converter has consumed the input up to the byte at fault.
        xmlCharEncInFunc(handler, out, in);
        const qsizetype left = xmlBufferLength(in);
        if (left > 0) {
            const qsizetype offset = content.size() - left;
            line = int(std::count(content.cbegin(), content.cbegin() + offset, '\n')) + 1;
        }
    }
    xmlBufferFree(out);
    xmlBufferFree(in);
    xmlCharEncCloseFunc(handler);
    return line;
}

}  // namespace

QString XmlNode::NodeName() const {
    return node_ ? FromXml(node_->name) : QString();
}

int XmlNode::Line() const {
    return node_ ? int(std::max(xmlGetLineNo(node_), 0L)) : 0;
}

QString XmlNode::Text() const {
    if (!node_) {
        return {};
    }
    // The common case, a single text child, is read without a copy through libxml2.
    const xmlNode* child = node_->children;
    if (child && !child->next &&
        (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)) {
        return FromXml(child->content);
    }
    xmlChar* content = xmlNodeGetContent(node_);
    QString text = FromXml(content);
    xmlFree(content);
    return text;
}

XmlNode XmlNode::FirstChild() const {
    return XmlNode(node_ ? NextElement(node_->children) : nullptr);
}

XmlNode XmlNode::NextSibling() const {
    return XmlNode(node_ ? NextElement(node_->next) : nullptr);
}

int XmlNode::ChildCount() const {
    int count = 0;
    for (XmlNode child = FirstChild(); child; child = child.NextSibling()) {
        ++count;
    }
    return count;
}

XmlNode XmlNode::FindChild(const char* utf8Name) const {
    for (xmlNode* child = node_ ? node_->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && NameIs(child, utf8Name)) {
            return XmlNode(child);
        }
    }
    return XmlNode();
}

QString XmlNode::ChildValue(const char* utf8Name) const {
    return FindChild(utf8Name).Text();
}

void XmlNode::SetChildValue(const char* utf8Name, const QString& text) {
    RequireStorableContent(AsXml(utf8Name), text);
    XmlNode child = FindChild(utf8Name);
    if (!child) {
        AddChild(utf8Name, text);
        return;
    }
    child.RemoveAllChildren();
    if (!text.isEmpty()) {
        xmlAddChild(child.node_, xmlNewText(AsXml(ToXml(text))));
    }
}

XmlNode XmlNode::AddChild(const char* utf8Name, const QString& text) {
    // The text is stored raw and escaped on output; an empty text gives an element without
    // content.
    const xmlChar* name = AsXml(utf8Name);
    RequireWritableName(node_->doc, utf8Name);
    RequireStorableContent(name, text);
    return XmlNode(text.isEmpty() ? xmlNewChild(node_, nullptr, name, nullptr)
                                  : xmlNewTextChild(node_, nullptr, name, AsXml(ToXml(text))));
}

void XmlNode::SetAttribute(const char* utf8Name, const QString& value) {
    RequireWritableName(node_->doc, utf8Name);
    RequireStorableValue(utf8Name, value);
    xmlSetProp(node_, AsXml(utf8Name), AsXml(ToXml(value)));
}

void XmlNode::RemoveAllChildren() {
    if (!node_) {
        return;
    }
    xmlNode* child = node_->children;
    while (child) {
        xmlNode* next = child->next;
        FreeNode(child);
        child = next;
    }
}

namespace {

bool IsTextNode(const xmlNode* node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// An element with no attributes and at most one text child: one whose text can be replaced
// in place.
bool IsPlainTextElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && node->properties == nullptr && NameIs(node, name) &&
           (node->children == nullptr ||
            (node->children->next == nullptr && IsTextNode(node->children)));
}

void SetPlainText(xmlNode* element, const QString& text) {
    xmlNode* textNode = element->children;
    if (text.isEmpty()) {
        if (textNode) {
            FreeNode(textNode);
        }
        return;
    }
    const QByteArray utf8 = ToXml(text);
    const bool unchanged =
        textNode && textNode->type == XML_TEXT_NODE &&
        std::strcmp(reinterpret_cast<const char*>(textNode->content), utf8.constData()) == 0;
    if (unchanged) {
        return;  // already in the document, so already known to read back
    }
    RequireStorableContent(element->name, text);
    if (!textNode) {
        xmlAddChild(element, xmlNewText(AsXml(utf8)));
    } else if (textNode->type != XML_TEXT_NODE) {
        FreeNode(textNode);
        xmlAddChild(element, xmlNewText(AsXml(utf8)));
    } else {
        xmlNodeSetContent(textNode, AsXml(utf8));  // raw on a text node: escaped on output
    }
}

}  // namespace

std::vector<XmlNode> XmlNode::ResetChildElements(const char* utf8Name, int count) {
    std::vector<XmlNode> kept;
    kept.reserve(size_t(std::max(count, 0)));
    xmlNode* child = node_->children;
    while (child) {
        xmlNode* next = child->next;
        if (int(kept.size()) < count && child->type == XML_ELEMENT_NODE &&
            child->properties == nullptr && NameIs(child, utf8Name)) {
            kept.emplace_back(child);
        } else {
            FreeNode(child);
        }
        child = next;
    }
    while (int(kept.size()) < count) {
        kept.push_back(AddChild(utf8Name));
    }
    return kept;
}

void XmlNode::SetChildElements(std::span<const char* const> utf8Names,
                               std::span<const QString> texts) {
    bool sameShape = true;
    xmlNode* child = node_->children;
    for (const char* name : utf8Names) {
        if (!child || !IsPlainTextElement(child, name)) {
            sameShape = false;
            break;
        }
        child = child->next;
    }
    if (sameShape && child == nullptr) {
        child = node_->children;
        for (const QString& text : texts) {
            SetPlainText(child, text);
            child = child->next;
        }
        return;
    }
    RemoveAllChildren();
    for (size_t i = 0; i < utf8Names.size(); ++i) {
        AddChild(utf8Names[i], texts[i]);
    }
}

namespace {

// Every use of libxml2 goes through a document: the encodings are known before the first.
xmlDocPtr NewDocument() {
    RegisterXmlEncodings();
    return xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
}

// A document parsed from this much text leaves enough freed memory to give back.
constexpr qsizetype LargeDocumentBytes = 4 * 1024 * 1024;

// Frees a document. The C library keeps freed memory for the process; after a large document
// (ten times its text in nodes, interleaved with what stays) it is given back to the system,
// so that a program that keeps only what it read from the file stays small.
void FreeDocument(xmlDoc* document, qsizetype parsedBytes) {
    xmlFreeDoc(document);
#ifdef __GLIBC__
    if (parsedBytes >= LargeDocumentBytes) {
        ::malloc_trim(0);
    }
#else
    Q_UNUSED(parsedBytes);
#endif
}

}  // namespace

XmlDocument::XmlDocument() : doc_(NewDocument()) {}

XmlDocument::~XmlDocument() {
    FreeDocument(doc_, parsedBytes_);
}

void XmlDocument::LoadFromFile(const QString& path, XmlRecordList* records) {
    LoadFromBytes(ReadWholeFile(path), path, records);
}

void XmlDocument::LoadFromBytes(const QByteArray& content, const QString& nameForErrors,
                                XmlRecordList* records) {
    if (content.size() > INT_MAX) {
        throw Exception(QStringLiteral("%1：文件长 %2 字节，过大，无法解析")
                            .arg(nameForErrors)
                            .arg(content.size()));
    }
    std::unique_ptr<xmlParserCtxt, ParserContextDeleter> context(xmlNewParserCtxt());
    if (!context) {
        throw Exception(QStringLiteral("%1：内存不足，无法解析").arg(nameForErrors));
    }
    const DoctypeGuard doctype(context.get());
    std::optional<XmlRecordReader> recordReader;
    if (records) {
        recordReader.emplace(context.get(), *records);
    }
    // No network and no DTD loading: a data file must not make the parser reach outside it.
    // Big lines: errors found after the parse still name a line past 65535.
    const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_BIG_LINES;
    FirstError firstError;
    const ScopedErrorCapture capture(&firstError);
    xmlDoc* parsed = xmlCtxtReadMemory(context.get(), content.constData(), int(content.size()),
                                       nullptr, nullptr, options);
    const bool recordsFailed = recordReader && recordReader->Failed();
    if (parsed && context->wellFormed && !doctype.Refused && !recordsFailed) {
        FreeDocument(doc_, parsedBytes_);
        doc_ = parsed;
        parsedBytes_ = content.size();
        return;
    }
    xmlFreeDoc(parsed);
    if (recordsFailed) {
        throw Exception(QStringLiteral("%1：内存不足，无法读取").arg(nameForErrors));
    }
    if (doctype.Refused) {
        throw Exception(QStringLiteral("%1 第 %2 行：%3")
                            .arg(nameForErrors, QString::number(doctype.Line), doctype.Reason));
    }
    if (firstError.Encoding) {
        const QString encoding = DeclaredEncoding(content);
        firstError.Line = LineOfFirstUndecodableByte(content, encoding);
        firstError.Message =
            QStringLiteral("内容不符合所声明的编码 %1（%2）").arg(encoding, firstError.Message);
    }
    const QString reason =
        firstError.Seen ? firstError.Message : QStringLiteral("不是有效的 XML 文档");
    // A line 0 would mislead: say none when libxml2 knows none.
    throw Exception(firstError.Line > 0
                        ? QStringLiteral("%1 第 %2 行：%3")
                              .arg(nameForErrors, QString::number(firstError.Line), reason)
                        : QStringLiteral("%1：%2").arg(nameForErrors, reason));
}

namespace {

// The whole document as SaveToBytes describes it.
QByteArray DumpDocument(xmlDoc* document) {
    xmlIndentTreeOutput = 1;
    xmlTreeIndentString = "\t";
    xmlChar* memory = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document, &memory, &size, nullptr, 1);
    if (!memory) {
        throw Exception(QStringLiteral("无法以编码“%1”写出 XML 文档").arg(FromXml(document->encoding)));
    }
    QByteArray bytes(reinterpret_cast<const char*>(memory), size);
    xmlFree(memory);
    return bytes;
}

struct DocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using DocumentCopy = std::unique_ptr<xmlDoc, DocumentDeleter>;

xmlNode* ListElement(xmlDoc* document, const XmlRecordList& records) {
    xmlNode* root = xmlDocGetRootElement(document);
    for (xmlNode* child = root ? root->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && NameIs(child, records.ListElementName())) {
            return child;
        }
    }
    return nullptr;
}

// Gives each record's texts, in order, to one element of the record's shape, kept in a
// document of its own with the encoding of the one being written (for the name checks).
class RecordElement final {
public:
    RecordElement(const XmlRecordList& records, const xmlChar* encoding)
        : records_(records), texts_(records.FieldNames().size()), scratch_(NewDocument()) {
        scratch_->encoding = encoding ? xmlStrdup(encoding) : nullptr;
        RequireWritableName(scratch_.get(), records.RecordElementName());
        element_ = xmlNewDocNode(scratch_.get(), nullptr, AsXml(records.RecordElementName()),
                                 nullptr);
        xmlDocSetRootElement(scratch_.get(), element_);
    }
    // Makes `target`'s children those of record `index`; a text the file could not hold
    // raises Exception naming the record and the field.
    void FillInto(xmlNode* target, int index) {
        records_.RecordTexts(index, texts_);
        try {
            XmlNode(target).SetChildElements(records_.FieldNames(), texts_);
        } catch (const XmlTextError& error) {
            throw Exception(QStringLiteral("%1的“%2”%3")
                                .arg(records_.RecordLabel(index), error.ElementName, error.Fault));
        }
    }
    xmlNode* Fill(int index) {
        FillInto(element_, index);
        return element_;
    }
    xmlDoc* Document() const { return scratch_.get(); }

private:
    const XmlRecordList& records_;
    std::vector<QString> texts_;
    DocumentCopy scratch_;
    xmlNode* element_ = nullptr;
};

// What libxml2 writes, appended to a QByteArray.
int AppendTo(void* bytes, const char* data, int size) {
    static_cast<QByteArray*>(bytes)->append(data, size);
    return size;
}

// Marks, in the otherwise finished document, where the records go.
constexpr char kRecordsMarker[] = "chengchuan-timer-records";

// Where the marker stands in a serialised document: its line, which holds nothing else.
struct MarkerPlace {
    qsizetype LineStart = 0;
    qsizetype End = 0;  // past the line's end
    QByteArray Indent;  // one tab per level
};

std::optional<MarkerPlace> FindMarker(const QByteArray& framed) {
    const QByteArray marker = QByteArray("<?") + kRecordsMarker + "?>\n";
    const qsizetype at = framed.indexOf(marker);
    if (at <= 0 || framed.indexOf(marker, at + 1) >= 0) {
        return std::nullopt;  // not found (not ASCII in this encoding), or not alone
    }
    MarkerPlace place;
    place.LineStart = framed.lastIndexOf('\n', at) + 1;
    place.End = at + marker.size();
    place.Indent = framed.mid(place.LineStart, at - place.LineStart);
    const bool tabsOnly = std::all_of(place.Indent.cbegin(), place.Indent.cend(),
                                      [](char c) { return c == '\t'; });
    return tabsOnly ? std::optional(place) : std::nullopt;
}

// Appends the records, each on lines of its own at the marker's indentation, converted to
// `encoding` as the whole-document writer converts text.
void AppendRecords(QByteArray& bytes, RecordElement& element, int count, const QByteArray& indent,
                   const char* encoding) {
    xmlOutputBuffer* output =
        xmlOutputBufferCreateIO(AppendTo, nullptr, &bytes, xmlFindCharEncodingHandler(encoding));
    if (!output) {
        throw Exception(QStringLiteral("无法以编码“%1”写出 XML 文档").arg(encoding));
    }
    try {
        for (int i = 0; i < count; ++i) {
            xmlNode* record = element.Fill(i);
            xmlOutputBufferWrite(output, int(indent.size()), indent.constData());
            xmlNodeDumpOutput(output, element.Document(), record, int(indent.size()), 1,
                              encoding);
            xmlOutputBufferWrite(output, 1, "\n");
        }
    } catch (...) {
        xmlOutputBufferClose(output);
        throw;
    }
    if (xmlOutputBufferClose(output) < 0) {
        throw Exception(QStringLiteral("无法以编码“%1”写出 XML 文档").arg(encoding));
    }
}

}  // namespace

QByteArray XmlDocument::SaveToBytes(const XmlRecordList* records) const {
    if (!records) {
        return DumpDocument(doc_);
    }
    // A copy of the document with its list element emptied: small, for the records are not
    // in the document. With records, the list holds a marker, which the records then replace,
    // written one at a time in the document's encoding and indentation.
    DocumentCopy frame(xmlCopyDoc(doc_, 1));
    if (!frame) {
        throw Exception(QStringLiteral("内存不足，无法写出 XML 文档"));
    }
    xmlNode* list = ListElement(frame.get(), *records);
    if (!list) {
        if (records->RecordCount() > 0) {
            throw Exception(QStringLiteral("文档中没有“%1”元素，无法写入列表")
                                .arg(QString::fromUtf8(records->ListElementName())));
        }
        return DumpDocument(doc_);
    }
    XmlNode(list).RemoveAllChildren();
    if (records->RecordCount() == 0) {
        return DumpDocument(frame.get());
    }
    RecordElement element(*records, doc_->encoding);
    xmlAddChild(list, xmlNewDocPI(frame.get(), AsXml(kRecordsMarker), nullptr));
    const QByteArray framed = DumpDocument(frame.get());
    const std::optional<MarkerPlace> place = FindMarker(framed);
    if (!place || !doc_->encoding) {
        // An encoding in which the marker does not read as ASCII (UTF-16, say), or none
        // declared (then written as ASCII with references, which a node alone is not): the
        // records go into the copy as elements instead.
        XmlNode(list).RemoveAllChildren();
        for (int i = 0; i < records->RecordCount(); ++i) {
            element.FillInto(xmlNewChild(list, nullptr, AsXml(records->RecordElementName()), nullptr),
                             i);
        }
        return DumpDocument(frame.get());
    }
    QByteArray bytes;
    bytes.reserve(framed.size() + parsedBytes_ + parsedBytes_ / 8);
    bytes.append(framed.constData(), place->LineStart);
    AppendRecords(bytes, element, records->RecordCount(), place->Indent,
                  reinterpret_cast<const char*>(doc_->encoding));
    bytes.append(framed.constData() + place->End, framed.size() - place->End);
    return bytes;
}

void XmlDocument::SaveToFile(const QString& path, const XmlRecordList* records) const {
    WriteFileAtomically(path, SaveToBytes(records));
}

QString XmlDocument::Encoding() const {
    return FromXml(doc_->encoding);
}

void XmlDocument::SetEncoding(const QString& encoding) {
    xmlFree(const_cast<xmlChar*>(doc_->encoding));
    doc_->encoding = encoding.isEmpty() ? nullptr : xmlStrdup(AsXml(ToXml(encoding)));
}

QString XmlDocument::Version() const {
    return FromXml(doc_->version);
}

void XmlDocument::SetVersion(const QString& version) {
    xmlFree(const_cast<xmlChar*>(doc_->version));
    doc_->version = xmlStrdup(AsXml(ToXml(version.isEmpty() ? QStringLiteral("1.0") : version)));
}

XmlNode XmlDocument::DocumentElement() const {
    return XmlNode(xmlDocGetRootElement(doc_));
}

XmlNode XmlDocument::AddDocumentElement(const char* utf8Name) {
    RequireWritableName(doc_, utf8Name);
    xmlNode* root = xmlNewDocNode(doc_, nullptr, AsXml(utf8Name), nullptr);
    if (xmlNode* previous = xmlDocSetRootElement(doc_, root)) {
        xmlUnlinkNode(previous);
        xmlFreeNode(previous);
    }
    return XmlNode(root);
}

}  // namespace platform
