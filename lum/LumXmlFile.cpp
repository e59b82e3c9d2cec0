/*
 * Holds the document and drives its round trip with the file. Load or LoadFromContent parse bytes
 * and then call the GetData hook; Save and SaveReplacing build bytes through SavedContent, which
 * calls SetData first. FLoadFailed and FDocumentReleased gate every save, and FLoadedContentHash
 * records the bytes last loaded or written.
 */
#include "lum/LumXmlFile.h"

#include <QFileInfo>

#include "platform/AtomicFile.h"

TLumXmlFile::TLumXmlFile() {
    CreateXMLDoc();
    InitObject();
}

TLumXmlFile::~TLumXmlFile() = default;

void TLumXmlFile::InitObject() {
    AutoCreate = true;
    Encoding = QStringLiteral("GB2312");
    Version = QStringLiteral("1.0");
    RootName = QStringLiteral("Root");
}

void TLumXmlFile::CreateXMLDoc() {
    XMLDoc = std::make_unique<platform::XmlDocument>();
}

void TLumXmlFile::Load() {
    FLoadFailed = true;  // until the content is read and taken in whole
    if (!QFileInfo::exists(FileName)) {
        if (!AutoCreate) {
            throw Exception(FileName + QStringLiteral(" 没找到"));
        }
        InitXMLDoc();
        // The new file holds an empty root with the object's encoding and version, and it is then
        // read back from disk rather than taken from memory.
        platform::CreateFileIfMissing(FileName, XMLDoc->SaveToBytes());
    }
    LoadFromContent(platform::ReadWholeFile(FileName));
}

void TLumXmlFile::LoadFromContent(const QByteArray& Content) {
    FLoadFailed = true;
    // The flag is set again here because LoadFromContent is also called on its own; if any step
    // below throws, it stays set and saving is refused. A fresh load brings back a whole document,
    // so saving through it is allowed again.
    FDocumentReleased = false;
    XMLDoc->LoadFromBytes(Content, FileName, RecordList());
    Encoding = XMLDoc->Encoding();
    Version = XMLDoc->Version();
    // The root name comes from the file and replaces the default set by InitObject.
    RootName = GetRootNode().NodeName();
    GetData();
    FLoadedContentHash = qHash(Content);
    FLoadFailed = false;
}

void TLumXmlFile::Save() {
    platform::WriteFileAtomically(FileName, SavedContent());
}

platform::ReplaceResult TLumXmlFile::SaveReplacing(const QByteArray& Expected) {
    const QByteArray content = SavedContent();
    platform::ReplaceResult result = platform::ReplaceFileIfUnchanged(FileName, content, Expected);
    if (result.Replaced) {
        FLoadedContentHash = qHash(content);  // what is on disk now is what this holds
    }
    return result;
}

void TLumXmlFile::ReleaseDocument() {
    // An empty document instead of none keeps XMLDoc dereferenceable for GetRootNode and the other
    // members.
    XMLDoc = std::make_unique<platform::XmlDocument>();
    FDocumentReleased = true;
}

QByteArray TLumXmlFile::SavedContent() {
    if (FDocumentReleased) {
        throw Exception(QStringLiteral("%1 只保留了读取的数据，不能由此写入").arg(FileName));
    }
    if (FLoadFailed) {
        throw Exception(
            QStringLiteral("%1 未能完整读取，为免丢失数据，不写入该文件").arg(FileName));
    }
    // What the document refuses to hold (a text, a name its encoding lacks) is named by the
    // document; the file is named here.
    try {
        SetData();
        return XMLDoc->SaveToBytes(RecordList());
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("无法保存 %1：%2").arg(FileName, error.Message));
    }
}

void TLumXmlFile::InitXMLDoc() {
    XMLDoc->SetEncoding(Encoding);
    XMLDoc->SetVersion(Version);
    XmlNodePtr root = XMLDoc->DocumentElement();
    if (!root) {
        root = XMLDoc->AddDocumentElement(RootName.toUtf8().constData());
    }
    // An existing root is kept but emptied, so the template holds only the root element.
    root.RemoveAllChildren();
}

XmlNodePtr TLumXmlFile::GetRootNode() {
    return XMLDoc->DocumentElement();
}

AnsiString TLumXmlFile::GetChildValuesStr(XmlNodePtr Node, const AnsiString& Name) {
    // The ANSI name is widened, looked up as UTF-8, and the value is narrowed back to ANSI.
    return ToAnsi(Node.ChildValue(FromAnsi(Name).toUtf8().constData()));
}

UnicodeString TLumXmlFile::GetChildValuesStr(XmlNodePtr Node, const UnicodeString& Name) {
    return Node.ChildValue(Name.toUtf8().constData());
}

namespace lum {

void CreateXmlFile(const UnicodeString& FileName, const UnicodeString& RootName,
                   const UnicodeString& Encoding) {
    // With RootName Root and Encoding GB2312 this is the declaration, then <Root> and </Root>,
    // each line ended by CR LF.
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" ?>\r\n<%2>\r\n</%2>\r\n")
            .arg(Encoding, RootName);
    platform::WriteFileAtomically(FileName, ToAnsi(text));
}

}  // namespace lum
