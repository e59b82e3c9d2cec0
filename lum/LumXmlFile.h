#pragma once

// Base class of a data file kept as an XML document. It creates the file when missing,
// loads and saves it, and leaves the mapping between document and objects to two hooks:
// GetData (document to objects) after every load, SetData (objects to document) before
// every save. Everything in the document that the hooks leave alone is written back as read.

#include <memory>

#include "platform/AtomicFile.h"
#include "platform/BaseTypes.h"
#include "platform/XmlDocument.h"

using XmlNodePtr = platform::XmlNode;

class TLumXmlFile {
public:
    TLumXmlFile();
    virtual ~TLumXmlFile();
    TLumXmlFile(const TLumXmlFile&) = delete;
    TLumXmlFile& operator=(const TLumXmlFile&) = delete;

    void InitObject();
    void CreateXMLDoc();
    // Reads the file (creating it first when missing and AutoCreate is set, never over a file
    // that appears meanwhile), then GetData.
    void Load();
    // SetData, then writes the document atomically. Refused after a load that failed, so
    // that neither a half-read list nor an older state replaces a file that did not read.
    void Save();

    // Load, but from the bytes a caller already read from FileName.
    void LoadFromContent(const QByteArray& Content);
    // Save, but only over the content `Expected`: when the file no longer holds it (another
    // writer replaced it since it was read), nothing is written and Replaced is false.
    platform::ReplaceResult SaveReplacing(const QByteArray& Expected);
    // A hash of the bytes the last successful load read, to tell cheaply whether the file
    // on disk is still what was loaded.
    size_t LoadedContentHash() const { return FLoadedContentHash; }
    // Frees the document and keeps only what GetData took from it: for a reader that never
    // saves through this object. A later save is refused.
    void ReleaseDocument();
    void InitXMLDoc();
    XmlNodePtr GetRootNode();

    AnsiString GetChildValuesStr(XmlNodePtr Node, const AnsiString& Name);
    UnicodeString GetChildValuesStr(XmlNodePtr Node, const UnicodeString& Name);

    virtual void GetData() {}
    virtual void SetData() {}
    // A file whose bulk is one long list keeps it out of the document: its records are read
    // into and written from the object as the file is parsed and written (see
    // platform::XmlRecordList). GetData and SetData then see the document without them.
    virtual platform::XmlRecordList* RecordList() { return nullptr; }

    bool AutoCreate = true;
    UnicodeString FileName;
    UnicodeString Encoding;
    UnicodeString Version;
    UnicodeString RootName;
    std::unique_ptr<platform::XmlDocument> XMLDoc;

private:
    // SetData, then the document with its records as saving writes it. Refused after a
    // failed load or once the document was released.
    QByteArray SavedContent();

    // Set while a Load is under way and left set when it fails.
    bool FLoadFailed = false;
    bool FDocumentReleased = false;
    size_t FLoadedContentHash = 0;
};

namespace lum {

// Writes a minimal XML file (declaration, empty root) as plain text in the system code page.
void CreateXmlFile(const UnicodeString& FileName, const UnicodeString& RootName,
                   const UnicodeString& Encoding);

}  // namespace lum
