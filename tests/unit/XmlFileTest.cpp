#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "AlarmFixtures.h"
#include "lum/LumXmlFile.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Records the hooks, and reads one child value so the tests can look into the document.
class ProbeFile final : public TLumXmlFile {
public:
    void GetData() override {
        ++GetDataCalls;
        RootChildren = GetRootNode().ChildCount();
    }
    void SetData() override { ++SetDataCalls; }
    int GetDataCalls = 0;
    int SetDataCalls = 0;
    int RootChildren = -1;
};

class XmlFileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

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

TEST_F(XmlFileTest, MissingFileThatCannotBeCreatedRaisesTheWriteError) {
    ProbeFile file;
    file.FileName = PathOf("no-such-folder/data.xml");
    EXPECT_THROW(file.Load(), Exception);
}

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

TEST_F(XmlFileTest, ExternalEntitiesAreNotLoaded) {
    const QString secret = PathOf("secret.txt");
    WriteFile(secret, "SECRET");
    ProbeFile file;
    file.FileName = PathOf("entity.xml");
    WriteFile(file.FileName, QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE Root [<!ENTITY s "
                                            "SYSTEM \"file://%1\">]>\n<Root><x>&s;</x></Root>\n")
                                 .arg(secret)
                                 .toUtf8());
    try {
        file.Load();
    } catch (const Exception&) {
        return;  // refusing the file is as good as not reading the entity
    }
    EXPECT_FALSE(file.GetChildValuesStr(file.GetRootNode(), UnicodeString("x")).contains("SECRET"));
}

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
    EXPECT_EQ(ReadFile(file.FileName),
              "<?xml version=\"1.0\" "
              "encoding=\"UTF-8\"?>\n<Root>\n\t<a>\n\t\t<b>1</b>\n\t</a>\n</Root>\n");
}

TEST(CreateXmlFile, WritesThreeLinesInTheCodePage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("minimal.xml");
    lum::CreateXmlFile(path, "Root", "GB2312");
    EXPECT_EQ(ReadFile(path),
              "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<Root>\r\n</Root>\r\n");
    ProbeFile file;
    file.FileName = path;
    file.Load();  // and it reads as an empty document
    EXPECT_EQ(file.RootChildren, 0);
}

}  // namespace
