/*
 * Tests platform::IniFile, an in-memory INI document that can load from a file and write itself
 * back, and TLumIniFile, a base for settings classes. Those classes move fields to and from a
 * TMemIniFile through GetData and SetData. Section and key names match regardless of case, stored
 * names and values keep their own case, and unreadable numbers fall back to the default. The
 * TLumIniFile tests show that Load reads only the memory copy, which is refreshed from disk only
 * by FreeIniFile followed by CreateIniFile, and that Save passes fields into that copy before
 * writing the whole file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AlarmFixtures.h"
#include "lum/LumIniFile.h"
#include "platform/IniFile.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

TEST(IniFile, NamesMatchWithoutRegardToCaseAndValuesKeepTheirs) {
    platform::IniFile ini;
    ini.SetText("[Set]\nFlag = QxAd\ncount=3\n; a comment\n[AD0]\nImage_Url=http://a/b.jpg\n");
    EXPECT_EQ(ini.ReadString("set", "FLAG", "-"), "QxAd");
    EXPECT_EQ(ini.ReadInteger("SET", "Count", 0), 3);
    EXPECT_EQ(ini.ReadString("ad0", "image_url", ""), "http://a/b.jpg");
    EXPECT_TRUE(ini.SectionExists("ad0"));
    EXPECT_FALSE(ini.SectionExists("ad1"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"Set", "AD0"}));
    // Sections and keys come back in file order with their original spelling, and the comment line
    // is not a key.
    EXPECT_EQ(ini.ReadSection("set"), QStringList({"Flag", "count"}));
}

TEST(IniFile, MissingOrUnreadableValuesGiveTheDefault) {
    platform::IniFile ini;
    ini.SetText("[s]\nnumber=12abc\nempty=\nnegative=-4\nspaced= 7 \nyes=1\nno=0\n");
    struct Case {
        const char* Key;
        int Expected;
    };
    // ReadInteger accepts surrounding spaces and a sign, but falls back to the default on trailing
    // garbage or an empty value.
    for (const Case& c : {Case{"number", -1}, Case{"empty", -1}, Case{"missing", -1},
                          Case{"negative", -4}, Case{"spaced", 7}}) {
        EXPECT_EQ(ini.ReadInteger("s", c.Key, -1), c.Expected) << c.Key;
    }
    EXPECT_EQ(ini.ReadString("s", "missing", "default"), "default");
    // An empty value still exists, so it is returned instead of the default.
    EXPECT_EQ(ini.ReadString("s", "empty", "default"), "");
    EXPECT_TRUE(ini.ReadBool("s", "yes", false));
    EXPECT_FALSE(ini.ReadBool("s", "no", true));
    EXPECT_TRUE(ini.ReadBool("s", "number", true));
}

TEST(IniFile, ChineseTextsAndAByteOrderMarkReadAsUtf8) {
    platform::IniFile ini;
    // The leading three bytes are the UTF-8 byte order mark; they must be skipped so that the
    // first section name is still found.
    ini.SetText(QByteArray("\xEF\xBB\xBF") + QStringLiteral("[广告]\n文字=澄川定时器\n").toUtf8());
    EXPECT_EQ(ini.ReadString("广告", "文字", ""), "澄川定时器");
}

TEST(IniFile, WritesTheWholeFileBackAndReadsItAgain) {
    QTemporaryDir folder;
    const QString path = folder.filePath("settings.ini");
    {
        platform::IniFile ini(path);
        // Opening a path that does not exist yet is not an error.
        EXPECT_TRUE(ini.ReadSections().isEmpty());  // a missing file reads as empty
        ini.WriteString("Main", "Name", "闹钟");
        ini.WriteInteger("Main", "Count", 5);
        ini.WriteBool("Other", "On", true);
        // The writes stay in memory until UpdateFile writes the whole document to the path.
        ini.UpdateFile();
    }
    platform::IniFile again(path);
    EXPECT_EQ(again.ReadString("main", "name", ""), "闹钟");
    EXPECT_EQ(again.ReadInteger("main", "count", 0), 5);
    EXPECT_TRUE(again.ReadBool("other", "on", false));
    // These deletions change only the in-memory copy; no UpdateFile follows them.
    again.DeleteKey("main", "count");
    again.EraseSection("other");
    EXPECT_FALSE(again.ValueExists("main", "count"));
    EXPECT_FALSE(again.SectionExists("other"));
}

TEST(IniFile, FileErrorsNameTheFile) {
    QTemporaryDir folder;
    // A folder in the file's place: it exists, but no rights make it readable as a file.
    const QString unreadable = folder.filePath("locked.ini");
    // A directory at the path makes reading fail, and that must raise an Exception naming the path
    // instead of reading as empty.
    ASSERT_TRUE(QDir(folder.path()).mkdir("locked.ini"));
    try {
        platform::IniFile ini(unreadable);
        FAIL() << "an unreadable file must not read as empty";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message.contains(unreadable)) << error.Message.toStdString();
    }

    // An IniFile made without a path has nowhere to write, so UpdateFile raises.
    platform::IniFile detached;
    EXPECT_THROW(detached.UpdateFile(), Exception);
}

// A settings object with one field, as the library's users derive them.
class TestSettings final : public TLumIniFile {
public:
    using TLumIniFile::TLumIniFile;
    QString Colour;
    int GetDataCalls = 0;
    // Exposes the protected FIniFile so tests can check whether the memory copy is kept or
    // replaced.
    TMemIniFile* Ini() { return FIniFile.get(); }

protected:
    // Load calls this hook; the counter shows it runs on every Load, even when the value has not
    // changed.
    void GetData() override {
        ++GetDataCalls;
        Colour = FIniFile->ReadString("Look", "Colour", "none");
    }
    // Save calls this hook before writing, which puts the field into the memory copy.
    void SetData() override { FIniFile->WriteString("Look", "Colour", Colour); }
};

TEST(LumIniFile, LoadReadsTheMemoryCopyUntilTheFileIsCreatedAfresh) {
    QTemporaryDir folder;
    const QString path = folder.filePath("look.ini");
    WriteFile(path, "[Look]\nColour=red\n");
    TestSettings settings(path);
    settings.Load();
    EXPECT_EQ(settings.Colour, "red");

    WriteFile(path, "[Look]\nColour=blue\n");
    settings.Load();
    // The file changed on disk, but Load still sees red because the memory copy made at
    // construction is not reread.
    EXPECT_EQ(settings.Colour, "red");

    settings.FreeIniFile();
    // Freeing the copy and creating it anew rereads the file, so the third Load sees blue.
    settings.CreateIniFile();
    settings.Load();
    EXPECT_EQ(settings.Colour, "blue");
    EXPECT_EQ(settings.GetDataCalls, 3);
}

TEST(LumIniFile, CreatingTwiceKeepsTheFirstCopyAndItsChanges) {
    QTemporaryDir folder;
    TestSettings settings(folder.filePath("look.ini"));
    TMemIniFile* first = settings.Ini();
    first->WriteString("Look", "Colour", "green");
    // CreateIniFile keeps an existing copy instead of rereading the file, so the unsaved green
    // survives.
    settings.CreateIniFile();
    EXPECT_EQ(settings.Ini(), first);
    settings.Load();
    EXPECT_EQ(settings.Colour, "green");
}

TEST(LumIniFile, SaveWritesTheFieldsAndTheRestOfTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("look.ini");
    WriteFile(path, "[Other]\nKeep=this\n");
    TestSettings settings(path);
    settings.Colour = "yellow";
    settings.Save();
    platform::IniFile written(path);
    EXPECT_EQ(written.ReadString("Look", "Colour", ""), "yellow");
    EXPECT_EQ(written.ReadString("Other", "Keep", ""), "this");
    // Only the settings file is in the folder afterwards, so Save leaves no extra files next to
    // it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"look.ini"}));
}

TEST(LumIniFile, SaveWithoutAMemoryCopyFailsAndLeavesTheFileAlone) {
    QTemporaryDir folder;
    const QString path = folder.filePath("look.ini");
    WriteFile(path, "[Look]\nColour=red\n");
    TestSettings settings(path);
    settings.FreeIniFile();
    try {
        // With the memory copy freed, Save raises an Exception naming the path and leaves the file
        // on disk unchanged.
        settings.Save();
        FAIL() << "Save without a memory copy must fail";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message.contains(path));
    }
    EXPECT_EQ(ReadFile(path), "[Look]\nColour=red\n");
}

TEST(LumIniFile, AFileThatCannotBeWrittenRaisesAndTheObjectStaysUsable) {
    QTemporaryDir folder;
    const QString path = folder.filePath("missing-folder/look.ini");
    TestSettings settings(path);
    settings.Colour = "red";
    // The parent folder does not exist, so the write to disk fails.
    EXPECT_THROW(settings.Save(), Exception);
    settings.Load();
    EXPECT_EQ(settings.Colour, "red");  // the memory copy took the value before the write failed
}

}  // namespace
