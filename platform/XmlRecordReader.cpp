/*
 * Diverts the records of an XmlRecordList out of a libxml2 SAX2 parse. The constructor copies the
 * parser's callbacks into a thread-local handler and installs its own, which count element depth.
 * Events inside a record, meaning depth 3 and below within the first list element, are gathered
 * into record_ and fieldText_. Everything else is forwarded to the copied callbacks, which build
 * the document. Each finished record goes to ReadRecord, and the reader is found through a
 * thread-local pointer, so a thread runs one such parse at a time.
 */
#include "platform/XmlRecordReader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <cstring>

namespace platform {

namespace {

// The reader of the parse under way on this thread: the callbacks get the parser, whose
// spare pointer the document type guard already uses.
thread_local XmlRecordReader* current = nullptr;

// The callbacks in place before the reader's, which build the document.
thread_local xmlSAXHandler builder;

const char* AsText(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

}  // namespace

XmlRecordReader::XmlRecordReader(xmlParserCtxt* parser, XmlRecordList& list) : list_(list) {
    xmlSAXHandler* sax = parser->sax;
    // The copy must be taken before the fields below are overwritten, or the forwarding calls
    // would call these callbacks again.
    builder = *sax;
    sax->startElementNs = OnStartElement;
    sax->endElementNs = OnEndElement;
    sax->characters = OnCharacters;
    sax->cdataBlock = OnCData;
    sax->comment = OnComment;
    sax->processingInstruction = OnProcessingInstruction;
    // The static callbacks dereference current without a check, so the parse must run only while
    // this reader lives.
    current = this;
    list_.BeginReading();
}

XmlRecordReader::~XmlRecordReader() {
    current = nullptr;
}

void XmlRecordReader::OnStartElement(void* context, const xmlChar* localName,
                                     const xmlChar* prefix, const xmlChar* uri,
                                     int namespaceCount, const xmlChar** namespaces,
                                     int attributeCount, int defaultedCount,
                                     const xmlChar** attributes) {
    XmlRecordReader& reader = *current;
    // Depth is raised before the test, so the element's own depth decides: the list element is 2,
    // a record 3, a field 4. Deeper elements are counted but build nothing, and their text joins
    // the enclosing field.
    ++reader.depth_;
    if (reader.InRecord()) {
        const int line = xmlSAX2GetLineNumber(context);
        if (reader.depth_ == RecordDepth) {
            reader.record_.Line = line;
            reader.record_.Fields.clear();
        } else if (reader.depth_ == FieldDepth) {
            // The name lives in the parser's dictionary for the whole parse.
            reader.record_.Fields.push_back({AsText(localName), QString(), line});
            reader.fieldText_.clear();
        }
        return;
    }
    // The element is forwarded first, so the list element itself is built and stays in the
    // document, empty.
    builder.startElementNs(context, localName, prefix, uri, namespaceCount, namespaces,
                           attributeCount, defaultedCount, attributes);
    if (reader.depth_ == ListDepth && !reader.listSeen_ &&
        std::strcmp(AsText(localName), reader.list_.ListElementName()) == 0) {
        reader.listSeen_ = true;
        reader.inList_ = true;
    }
}

void XmlRecordReader::OnEndElement(void* context, const xmlChar* localName,
                                   const xmlChar* prefix, const xmlChar* uri) {
    XmlRecordReader& reader = *current;
    if (reader.InRecord()) {
        if (reader.depth_ == FieldDepth) {
            reader.FinishField();
        } else if (reader.depth_ == RecordDepth) {
            reader.FinishRecord(context);
        }
        // Depth drops only after handling, so the checks above see the closing element's own
        // depth.
        --reader.depth_;
        return;
    }
    if (reader.inList_ && reader.depth_ == ListDepth) {
        reader.inList_ = false;
    }
    builder.endElementNs(context, localName, prefix, uri);
    --reader.depth_;
}

void XmlRecordReader::OnCharacters(void* context, const xmlChar* text, int length) {
    if (current->InRecord()) {
        current->AddText(text, length);
    } else {
        builder.characters(context, text, length);
    }
}

void XmlRecordReader::OnCData(void* context, const xmlChar* text, int length) {
    if (current->InRecord()) {
        current->AddText(text, length);
    } else {
        builder.cdataBlock(context, text, length);
    }
}

void XmlRecordReader::OnComment(void* context, const xmlChar* text) {
    if (!current->InRecord()) {
        builder.comment(context, text);
    }
}

void XmlRecordReader::OnProcessingInstruction(void* context, const xmlChar* target,
                                              const xmlChar* data) {
    if (!current->InRecord()) {
        builder.processingInstruction(context, target, data);
    }
}

void XmlRecordReader::AddText(const xmlChar* text, int length) {
    // A field's text is all the text inside it, as the document model's would be; text
    // between the fields belongs to no field.
    if (depth_ >= FieldDepth && !record_.Fields.empty()) {
        fieldText_.append(AsText(text), size_t(length));
    }
}

void XmlRecordReader::FinishField() {
    // Bytes are converted only at the end tag, so a UTF-8 character split across two character
    // callbacks is joined first.
    record_.Fields.back().Text =
        QString::fromUtf8(fieldText_.data(), qsizetype(fieldText_.size()));
}

void XmlRecordReader::FinishRecord(void* context) {
    if (failed_) {
        return;
    }
    try {
        list_.ReadRecord(record_);
    } catch (...) {
        failed_ = true;
        xmlStopParser(static_cast<xmlParserCtxt*>(context));
    }
}

}  // namespace platform
