#include "platform/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/AtomicFile.h"
#include "platform/BaseTypes.h"

namespace platform {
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
    int Line = 0;
    QString Message;
};

void RecordFirstError(void* data, xmlErrorPtr error) {
    auto* first = static_cast<FirstError*>(data);
    if (!first->Seen && error && error->level >= XML_ERR_ERROR) {
        first->Seen = true;
        first->Line = error->line;
        first->Message = QString::fromUtf8(error->message ? error->message : "").trimmed();
    }
}

void FreeNode(xmlNode* node) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

struct ParserContextDeleter {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

}  // namespace

QString XmlNode::NodeName() const {
    return node_ ? FromXml(node_->name) : QString();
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
    return XmlNode(text.isEmpty() ? xmlNewChild(node_, nullptr, name, nullptr)
                                  : xmlNewTextChild(node_, nullptr, name, AsXml(ToXml(text))));
}

void XmlNode::SetAttribute(const char* utf8Name, const QString& value) {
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
    if (!textNode) {
        xmlAddChild(element, xmlNewText(AsXml(utf8)));
    } else if (textNode->type != XML_TEXT_NODE) {
        FreeNode(textNode);
        xmlAddChild(element, xmlNewText(AsXml(utf8)));
    } else if (std::strcmp(reinterpret_cast<const char*>(textNode->content), utf8.constData()) !=
               0) {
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

XmlDocument::XmlDocument() : doc_(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))) {}

XmlDocument::~XmlDocument() {
    xmlFreeDoc(doc_);
}

void XmlDocument::LoadFromFile(const QString& path) {
    LoadFromBytes(ReadWholeFile(path), path);
}

void XmlDocument::LoadFromBytes(const QByteArray& content, const QString& nameForErrors) {
    std::unique_ptr<xmlParserCtxt, ParserContextDeleter> context(xmlNewParserCtxt());
    if (!context) {
        throw Exception(QStringLiteral("%1：内存不足，无法解析").arg(nameForErrors));
    }
    // No network, no DTD loading and no entity substitution: a data file must not make the
    // parser reach outside it.
    const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS;
    // The handler is per thread in libxml2; it also keeps the messages off stderr.
    FirstError firstError;
    xmlSetStructuredErrorFunc(&firstError, RecordFirstError);
    xmlDoc* parsed = xmlCtxtReadMemory(context.get(), content.constData(), int(content.size()),
                                       nullptr, nullptr, options);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!parsed || !context->wellFormed) {
        xmlFreeDoc(parsed);
        const QString reason =
            firstError.Seen ? firstError.Message : QStringLiteral("不是有效的 XML 文档");
        throw Exception(
            QStringLiteral("%1 第 %2 行：%3").arg(nameForErrors).arg(firstError.Line).arg(reason));
    }
    xmlFreeDoc(doc_);
    doc_ = parsed;
}

QByteArray XmlDocument::SaveToBytes() const {
    xmlIndentTreeOutput = 1;
    xmlTreeIndentString = "\t";
    xmlChar* memory = nullptr;
    int size = 0;
    const QByteArray encoding = Encoding().toLatin1();
    xmlDocDumpFormatMemoryEnc(doc_, &memory, &size,
                              encoding.isEmpty() ? nullptr : encoding.constData(), 1);
    if (!memory) {
        throw Exception(QStringLiteral("无法以编码“%1”写出 XML 文档").arg(Encoding()));
    }
    QByteArray bytes(reinterpret_cast<const char*>(memory), size);
    xmlFree(memory);
    return bytes;
}

void XmlDocument::SaveToFile(const QString& path) const {
    WriteFileAtomically(path, SaveToBytes());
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
    xmlNode* root = xmlNewDocNode(doc_, nullptr, AsXml(utf8Name), nullptr);
    if (xmlNode* previous = xmlDocSetRootElement(doc_, root)) {
        xmlUnlinkNode(previous);
        xmlFreeNode(previous);
    }
    return XmlNode(root);
}

}  // namespace platform
