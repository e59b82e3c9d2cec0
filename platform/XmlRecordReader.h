#pragma once

// Takes the records of an XmlRecordList out of a parse: while it lives, the parser hands the
// list element's children to the list instead of building nodes for them, and builds the rest
// of the document as usual. The list element itself stays in the document, empty.

#include <string>

#include "platform/XmlRecordList.h"

struct _xmlParserCtxt;

namespace platform {

class XmlRecordReader final {
public:
    // Installs itself in the parser's callbacks; the parser must not have started.
    XmlRecordReader(_xmlParserCtxt* parser, XmlRecordList& list);
    ~XmlRecordReader();
    XmlRecordReader(const XmlRecordReader&) = delete;
    XmlRecordReader& operator=(const XmlRecordReader&) = delete;

    // Whether a record could not be handed over (out of memory); the parse was stopped.
    bool Failed() const { return failed_; }

private:
    static void OnStartElement(void* context, const unsigned char* localName,
                               const unsigned char* prefix, const unsigned char* uri,
                               int namespaceCount, const unsigned char** namespaces,
                               int attributeCount, int defaultedCount,
                               const unsigned char** attributes);
    static void OnEndElement(void* context, const unsigned char* localName,
                             const unsigned char* prefix, const unsigned char* uri);
    static void OnCharacters(void* context, const unsigned char* text, int length);
    static void OnCData(void* context, const unsigned char* text, int length);
    static void OnComment(void* context, const unsigned char* text);
    static void OnProcessingInstruction(void* context, const unsigned char* target,
                                        const unsigned char* data);

    // Inside a record (its element or below): nothing there goes into the document.
    bool InRecord() const { return inList_ && depth_ >= RecordDepth; }
    void AddText(const unsigned char* text, int length);
    void FinishField();
    void FinishRecord(void* context);

    // Element depths: the document element is 1.
    static constexpr int ListDepth = 2;
    static constexpr int RecordDepth = 3;
    static constexpr int FieldDepth = 4;

    XmlRecordList& list_;
    int depth_ = 0;
    bool listSeen_ = false;  // only the first element of the list's name is the list
    bool inList_ = false;
    bool failed_ = false;
    XmlRecord record_;
    std::string fieldText_;  // UTF-8, of the field being read
};

}  // namespace platform
