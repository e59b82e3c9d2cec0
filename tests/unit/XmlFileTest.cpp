/*
 * Tests TLumXmlFile's load and save against files in a temporary folder, through ProbeFile, which
 * counts the GetData and SetData hooks and can write a <note> child. Load creates a missing file
 * with defaults unless AutoCreate is off, keeps the loaded root name and encoding, and calls
 * GetData only after a successful parse. Save calls SetData and then writes the document with one
 * tab per level. A failed load leaves no root node and makes a later Save throw, so the file stays
 * byte for byte as it was. Document types with anything beyond a name, and text the loader would
 * refuse, fail with the file, line and reason.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "AlarmFixtures.h"
#include "ErrorMessage.h"
#include "lum/LumXmlFile.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Records the hooks, and reads one child value so the tests can look into the document.
class ProbeFile final : public TLumXmlFile {
public:
    // Records the root's child count so tests can see what the load produced.
    void GetData() override {
        ++GetDataCalls;
        RootChildren = GetRootNode().ChildCount();
    }
    void SetData() override {
        ++SetDataCalls;
        // A default QString is null, so SetData writes nothing unless a test sets NoteToWrite.
        if (!NoteToWrite.isNull()) {
            GetRootNode().SetChildValue("note", NoteToWrite);
        }
    }
    int GetDataCalls = 0;
    int SetDataCalls = 0;
    // -1 means GetData never ran.
    int RootChildren = -1;
    QString NoteToWrite;  // written into <note> by SetData when set
};

class XmlFileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// A missing file is written as a GB2312 document with an empty Root, and GetData runs once on it,
// seeing no children.
TEST_F(XmlFileTest, MissingFileIsCreatedWithTheDefaults) {
    ProbeFile file;
    file.FileName = PathOf("new.xml");
    file.Load();
    const QByteArray bytes = ReadFile(file.FileName);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\"?>")) << bytes.data();
    EXPECT_TRUE(bytes.contains("<Root/>")) << bytes.data();
    EXPECT_EQ(file.GetDataCalls, 1);
    EXPECT_EQ(file.RootChildren, 0);
    EXPECT_EQ(file.Encoding, "GB2312");
    EXPECT_EQ(file.Version, "1.0");
    EXPECT_EQ(file.RootName, "Root");
}

// With AutoCreate off, the message is the path followed by 没找到, GetData never runs and no file is
// created.
TEST_F(XmlFileTest, MissingFileWithoutAutoCreateFailsNamingThePath) {
    ProbeFile file;
    file.AutoCreate = false;
    file.FileName = PathOf("absent.xml");
    try {
        file.Load();
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, file.FileName + " 没找到");
    }
    EXPECT_EQ(file.GetDataCalls, 0);
    EXPECT_FALSE(QFile::exists(file.FileName));
}

// The parent folder does not exist, so writing the default file fails and Load throws.
TEST_F(XmlFileTest, MissingFileThatCannotBeCreatedRaisesTheWriteError) {
    ProbeFile file;
    file.FileName = PathOf("no-such-folder/data.xml");
    EXPECT_THROW(file.Load(), Exception);
}

// The declared UTF-8 encoding and the root's name and attribute survive a save, along with the
// non-ASCII text. SetData runs once for the save.
TEST_F(XmlFileTest, RootNameAndEncodingOfTheLoadedFileAreKept) {
    ProbeFile file;
    file.FileName = PathOf("utf8.xml");
    WriteFile(file.FileName,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<数据 a=\"1\"><x>é中</x></数据>\n");
    file.Load();
    EXPECT_EQ(file.RootName, "数据");
    EXPECT_EQ(file.Encoding, "UTF-8");
    file.Save();
    const QByteArray saved = ReadFile(file.FileName);
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << saved.data();
    EXPECT_TRUE(saved.contains("<数据 a=\"1\">")) << saved.data();
    EXPECT_TRUE(saved.contains("<x>é中</x>")) << saved.data();
    EXPECT_EQ(file.SetDataCalls, 1);
}

TEST_F(XmlFileTest, ParseErrorNamesFileAndLineAndKeepsEverything) {
    ProbeFile file;
    file.FileName = PathOf("bad.xml");
    WriteFile(file.FileName, "<?xml version=\"1.0\"?>\n<Root>\n<a>\n</Root>\n");
    try {
        file.Load();
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message.contains(file.FileName)) << error.Message.toStdString();
        EXPECT_TRUE(error.Message.contains("第 4 行")) << error.Message.toStdString();
    }
    EXPECT_EQ(file.GetDataCalls, 0);
    EXPECT_EQ(file.Encoding, "GB2312");
    EXPECT_EQ(file.RootName, "Root");
    // The damaged file is the user's only copy: it must not be overwritten.
    EXPECT_THROW(file.Save(), Exception);
    EXPECT_EQ(ReadFile(file.FileName), "<?xml version=\"1.0\"?>\n<Root>\n<a>\n</Root>\n");
}

// Nested entities: each expands to ten of the one before. Expanded, the last would be
// 10^levels times "lol"; the file itself is about 110 KB.
QByteArray BillionLaughs(int levels) {
    QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE Root [\n<!ENTITY e0 \"lol\">\n";
    for (int level = 1; level <= levels; ++level) {
        text += "<!ENTITY e" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i) {
            text += "&e" + QByteArray::number(level - 1) + ';';
        }
        text += "\">\n";
    }
    return text + "]>\n<Root><x>&e" + QByteArray::number(levels) + ";</x></Root>\n";
}

// One refused document type: Line is where the refusal must be reported.
struct HostileDoctype {
    const char* Name;
    QByteArray Content;  // "%1" stands for a file beside the test file
    const char* Reason;  // part of the message
    int Line;
};

class HostileDoctypeTest : public XmlFileTest,
                           public ::testing::WithParamInterface<HostileDoctype> {};

// Anything in a document type beyond its name is refused where it stands, before it can
// expand, fetch or hide anything; the file and the document are left as they were.
TEST_P(HostileDoctypeTest, IsRefusedNamingFileAndLine) {
    // The secret file lets the test check that its text never leaks into the message.
    const QString secret = PathOf("secret.txt");
    WriteFile(secret, "SECRET");
    ProbeFile file;
    file.FileName = PathOf("hostile.xml");
    // The parameter's content is copied before %1 is replaced, so the shared case data stays
    // unchanged.
    const QByteArray content = QByteArray(GetParam().Content).replace("%1", secret.toUtf8());
    WriteFile(file.FileName, content);
    const QString message = testsupport::ErrorMessageOf([&] { file.Load(); });
    testsupport::ExpectFileLineAndReason(message, file.FileName, GetParam().Line,
                                         GetParam().Reason);
    EXPECT_FALSE(message.contains("SECRET")) << message.toStdString();
    EXPECT_EQ(file.GetDataCalls, 0);
    // No root node is kept after the refusal, which is why Save must throw.
    EXPECT_FALSE(file.GetRootNode());
    EXPECT_THROW(file.Save(), Exception);
    EXPECT_EQ(ReadFile(file.FileName), content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileDoctypeTest,
    ::testing::Values(
        HostileDoctype{"InternalEntityInText",
                       "<?xml version=\"1.0\"?>\n<!DOCTYPE Root [<!ENTITY t \"开会开会开会\">]>\n"
                       "<Root><闹铃列表><闹铃><文本>&t;&t;</文本></闹铃></闹铃列表></Root>\n",
                       "实体声明“t”", 2},
        HostileDoctype{"BillionLaughs", BillionLaughs(1400), "实体声明“e0”", 3},
        HostileDoctype{"ExternalEntity",
                       "<?xml version=\"1.0\"?>\n<!DOCTYPE Root [<!ENTITY s SYSTEM "
                       "\"file://%1\">]>\n<Root><x>&s;</x></Root>\n",
                       "实体声明“s”", 2},
        HostileDoctype{"ParameterEntity",
                       "<?xml version=\"1.0\"?>\n<!DOCTYPE Root [<!ENTITY % p SYSTEM "
                       "\"file://%1\"> %p;]>\n<Root/>\n",
                       "实体声明“p”", 2},
        HostileDoctype{"ExternalDocumentType",
                       "<?xml version=\"1.0\"?>\n<!DOCTYPE Root SYSTEM \"file://%1\">\n<Root/>\n",
                       "外部文档类型定义", 2},
        HostileDoctype{"PublicDocumentType",
                       "<?xml version=\"1.0\"?>\n<!DOCTYPE Root PUBLIC \"-//X//DTD X//EN\" "
                       "\"http://127.0.0.1:9/x.dtd\">\n<Root/>\n",
                       "外部文档类型定义", 2},
        HostileDoctype{"AttributeDefault",
                       "<?xml version=\"1.0\"?>\n<!DOCTYPE Root [<!ATTLIST x a CDATA \"1\">]>\n"
                       "<Root><x/></Root>\n",
                       "属性声明“a”", 2},
        HostileDoctype{"ElementDeclaration",
                       "<?xml version=\"1.0\"?>\n<!DOCTYPE Root [<!ELEMENT Root ANY>]>\n<Root/>\n",
                       "元素声明“Root”", 2},
        HostileDoctype{"UndeclaredEntityAfterParameterReference",
                       "<?xml version=\"1.0\"?>\n<!DOCTYPE Root [%p;]>\n<Root>&x;</Root>\n",
                       "实体引用“&x;”", 3}),
    [](const auto& info) { return std::string(info.param.Name); });

// A document type with only a name is kept on save. &amp; and &#x4E2D; are read as "&" and 中; the
// save writes back &amp; but writes 中 as a plain character, adding indentation. Reloading calls
// GetData a second time.
TEST_F(XmlFileTest, BareDocumentTypeRoundTrips) {
    ProbeFile file;
    file.FileName = PathOf("doctype.xml");
    WriteFile(file.FileName,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Root>\n"
              "<Root><x>a &amp; b &#x4E2D;</x></Root>\n");
    file.Load();
    EXPECT_EQ(file.GetChildValuesStr(file.GetRootNode(), UnicodeString("x")), "a & b 中");
    file.Save();
    const QByteArray saved = ReadFile(file.FileName);
    EXPECT_EQ(saved,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Root>\n"
              "<Root>\n\t<x>a &amp; b 中</x>\n</Root>\n");
    file.Load();  // and what was saved reads again
    EXPECT_EQ(file.GetDataCalls, 2);
}

// What the loader refuses to read, no setter lets into a document: a save that would write
// such a file fails instead and leaves the file alone.
TEST_F(XmlFileTest, SaveRefusesTextTheLoaderWouldRefuse) {
    struct Case {
        const char* Name;
        QString Text;
        const char* Fault;
    };
    // Text one byte over the limit, a control character and a non-character each make the save
    // fail. The message names the note element and the fault, and both the file and the in-memory
    // value stay "old".
    const Case cases[] = {
        {"OneByteOverTheLimit", QString(platform::kMaxXmlTextBytes + 1, u'a'), "10000001 字节"},
        {"ControlCharacter", QStringLiteral("响铃") + QChar(0x7), "U+0007"},
        {"NonCharacter", QStringLiteral("a") + QChar(0xFFFE), "U+FFFE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ProbeFile file;
        file.FileName = PathOf("guarded.xml");
        WriteFile(file.FileName, "<?xml version=\"1.0\"?>\n<Root><note>old</note></Root>\n");
        const QByteArray before = ReadFile(file.FileName);
        file.Load();
        file.NoteToWrite = c.Text;
        const QString message = testsupport::ErrorMessageOf([&] { file.Save(); });
        EXPECT_TRUE(message.contains("元素“note”的内容")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Fault))) << message.toStdString();
        EXPECT_EQ(ReadFile(file.FileName), before);
        EXPECT_EQ(file.GetChildValuesStr(file.GetRootNode(), UnicodeString("note")), "old");
    }
}

// The largest text the save lets through is one the load reads back whole.
TEST_F(XmlFileTest, TextOfExactlyTheLimitRoundTrips) {
    ProbeFile file;
    file.FileName = PathOf("limit.xml");
    // Three UTF-8 bytes a character, in a GB2312 file: libxml2 counts the decoded text.
    file.Load();  // creates the GB2312 file
    // Since the limit plus one reads "10000001 字节", the limit is 10000000: 3333333 copies of 中 at
    // three bytes each give 9999999 bytes, and "a" adds the last byte.
    file.NoteToWrite = QString(platform::kMaxXmlTextBytes / 3, u'中') + u'a';
    ASSERT_EQ(file.NoteToWrite.toUtf8().size(), platform::kMaxXmlTextBytes);
    file.Save();
    ProbeFile reread;
    reread.FileName = file.FileName;
    reread.Load();
    EXPECT_EQ(reread.GetChildValuesStr(reread.GetRootNode(), UnicodeString("note")),
              file.NoteToWrite);
}

// An empty element, a self-closed element and a missing one all read as empty text. The root
// counts its three elements as children.
TEST_F(XmlFileTest, ChildValuesOfMissingAndEmptyChildrenAreEmpty) {
    ProbeFile file;
    file.FileName = PathOf("children.xml");
    WriteFile(file.FileName,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><empty1></empty1><empty2/>"
              "<full>值</full></Root>");
    file.Load();
    const XmlNodePtr root = file.GetRootNode();
    EXPECT_EQ(file.GetChildValuesStr(root, UnicodeString("empty1")), "");
    EXPECT_EQ(file.GetChildValuesStr(root, UnicodeString("empty2")), "");
    EXPECT_EQ(file.GetChildValuesStr(root, UnicodeString("missing")), "");
    EXPECT_EQ(file.GetChildValuesStr(root, UnicodeString("full")), "值");
    EXPECT_FALSE(root.FindChild("missing"));
    EXPECT_EQ(root.ChildCount(), 3);
}

TEST_F(XmlFileTest, SavedFileIsIndentedWithOneTabPerLevel) {
    ProbeFile file;
    file.FileName = PathOf("indent.xml");
    WriteFile(file.FileName,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><a><b>1</b></a></Root>");
    file.Load();
    file.Save();
    // Each element goes on its own line, indented with one tab per level below the root.
    EXPECT_EQ(ReadFile(file.FileName),
              "<?xml version=\"1.0\" "
              "encoding=\"UTF-8\"?>\n<Root>\n\t<a>\n\t\t<b>1</b>\n\t</a>\n</Root>\n");
}

TEST(CreateXmlFile, WritesThreeLinesInTheCodePage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("minimal.xml");
    lum::CreateXmlFile(path, "Root", "GB2312");
    // The declaration has a blank before ?> and every line ends in CRLF.
    EXPECT_EQ(ReadFile(path),
              "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<Root>\r\n</Root>\r\n");
    ProbeFile file;
    file.FileName = path;
    file.Load();  // and it reads as an empty document
    // The CRLF between the root's tags does not count as a child.
    EXPECT_EQ(file.RootChildren, 0);
}

}  // namespace
