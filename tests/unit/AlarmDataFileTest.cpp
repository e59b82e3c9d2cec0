#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "AlarmFixtures.h"
#include "ErrorMessage.h"
#include "alarm/AlarmDataFile.h"

using namespace testsupport;

namespace {

class AlarmDataFileTest : public ::testing::Test {
protected:
    AlarmDataFileTest() { file.FileName = dir.filePath("AlarmData.xml"); }

    void Write(const QByteArray& content) { WriteFile(file.FileName, content); }
    QString SavedText() const { return DecodeXml(ReadFile(file.FileName)); }

    QTemporaryDir dir;
    TAlarmDataFile file;
};

TEST_F(AlarmDataFileTest, FirstLoadCreatesTheFileAndFirstSaveAddsSettingsThenList) {
    file.Load();
    EXPECT_EQ(file.Items->GetCount(), 0);
    file.Save();
    const QByteArray saved = ReadFile(file.FileName);
    // The file is GB2312, so decode it the same way for the comparison.
    EXPECT_EQ(saved, Encode("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<Root>\n"
                            "\t<配置 版本=\"1\"/>\n\t<闹铃列表/>\n</Root>\n",
                            "GB2312"));
}

TEST_F(AlarmDataFileTest, AlarmsRoundTripWithEveryField) {
    TAlarmData alarm =
        MakeAlarm("2026/12/24", "08:00:00", actOpenAddress, false, true, "圣诞 <快乐> & ☃ 😀");
    alarm.Enabled = false;
    alarm.Type = -3;
    alarm.Interval = "0:0";
    alarm.Path = "https://example.com/?a=1&b=2";
    alarm.Music = "音乐.mp3";
    alarm.Image = "图像.png";
    file.Load();
    file.Items->Add(new TAlarmData(alarm));
    file.Items->Add(new TAlarmData(MakeAlarm("2026/1/1", "00:00:01")));
    file.Save();

    TAlarmDataFile reread;
    reread.FileName = file.FileName;
    reread.Load();
    ASSERT_EQ(reread.Items->GetCount(), 2);
    const TAlarmData& back = *reread.Items->GetItem(0);
    EXPECT_EQ(back.Enabled, false);
    EXPECT_EQ(back.Date, alarm.Date);
    EXPECT_EQ(back.Time, alarm.Time);
    EXPECT_EQ(back.AutoRemove, false);
    EXPECT_EQ(back.Action, actOpenAddress);
    EXPECT_EQ(back.Type, -3);
    EXPECT_EQ(back.Interval, "0:0");
    EXPECT_EQ(back.Path, alarm.Path);
    EXPECT_EQ(back.EnabledHint, true);
    // "☃" and "😀" are not in GB2312: they travel as character references.
    EXPECT_EQ(back.HintText, alarm.HintText);
    EXPECT_EQ(back.Music, alarm.Music);
    EXPECT_EQ(back.Image, alarm.Image);
    EXPECT_EQ(reread.Items->GetItem(1)->Time, "00:00:01");
    EXPECT_TRUE(ReadFile(file.FileName).contains("&#")) << "expected character references";
}

TEST_F(AlarmDataFileTest, UnknownContentEncodingAndRootNameSurviveASave) {
    const QString extra = "<其他 甲=\"乙\"><内容>保留</内容></其他>";
    Write(Encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<闹钟 属性=\"值\">%1"
                                "<配置/><闹铃列表>%2</闹铃列表><尾/></闹钟>")
                     .arg(extra, AlarmElement(MakeAlarm("2026/5/1", "10:00:00"))),
                 "UTF-8"));
    file.Load();
    EXPECT_EQ(file.RootName, "闹钟");
    file.Items->GetItem(0)->Enabled = false;
    file.Save();
    const QString saved = SavedText();
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("<闹钟 属性=\"值\">"));
    EXPECT_TRUE(saved.contains("<其他 甲=\"乙\">"));
    EXPECT_TRUE(saved.contains("<内容>保留</内容>"));
    EXPECT_TRUE(saved.contains("<尾/>"));
    // A "配置" without "版本" is left as it is.
    EXPECT_TRUE(saved.contains("<配置/>"));
    EXPECT_TRUE(saved.contains("<开启>false</开启>"));
}

TEST_F(AlarmDataFileTest, GB2312FileKeepsItsEncoding) {
    Write(AlarmFileBytes(
        {AlarmElement(MakeAlarm("2026/5/1", "10:00:00", actNone, true, true, "开会"))}));
    file.Load();
    EXPECT_EQ(file.Encoding, "GB2312");
    ASSERT_EQ(file.Items->GetCount(), 1);
    EXPECT_EQ(file.Items->GetItem(0)->HintText, "开会");
    file.Save();
    const QByteArray saved = ReadFile(file.FileName);
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\"?>"));
    EXPECT_TRUE(saved.contains(Encode("<文本>开会</文本>", "GB2312")));
}

TEST_F(AlarmDataFileTest, SaveWritesTheTwelveElementsInOrderAndDropsOthers) {
    Write(AlarmFileBytes(
        {"<闹铃><额外>x</额外><图像>i</图像><开启>true</开启><日期>2026/5/1</日期>"
         "<时间>10:00:00</时间><自动删除>false</自动删除><动作>4</动作><类型>0</类型>"
         "<开启提示>true</开启提示></闹铃>"}));
    file.Load();
    file.Save();
    const QString saved = SavedText();
    QRegularExpression alarmRe("<闹铃>(.*)</闹铃>", QRegularExpression::DotMatchesEverythingOption);
    const QString body = alarmRe.match(saved).captured(1);
    QStringList names;
    QRegularExpression tagRe("<([^/>\\s]+)");
    for (auto it = tagRe.globalMatch(body); it.hasNext();) {
        names << it.next().captured(1);
    }
    EXPECT_EQ(names, (QStringList{"开启", "日期", "时间", "自动删除", "动作", "类型", "时间间隔",
                                  "地址", "开启提示", "文本", "音乐", "图像"}));
    EXPECT_TRUE(body.contains("<图像>i</图像>"));
    EXPECT_TRUE(body.contains("<地址/>"));  // an empty text has no content
}

TEST_F(AlarmDataFileTest, EditedListIsSavedExactlyAsItNowStands) {
    TAlarmData withPath = MakeAlarm("2026/5/1", "10:00:00", actOpenFile, true, true, "一");
    withPath.Path = "/a";
    Write(AlarmFileBytes(
        {AlarmElement(withPath),
         "<!-- 注释 --><闹铃 标记=\"x\"><开启>true</开启><日期>2026/5/2</日期>"
         "<时间>11:00:00</时间><自动删除>true</自动删除><动作>0</动作><类型>0</类型>"
         "<开启提示>true</开启提示></闹铃>",
         AlarmElement(MakeAlarm("2026/5/3", "12:00:00", actNone, true, true, "三"))}));
    file.Load();
    ASSERT_EQ(file.Items->GetCount(), 3);
    file.Items->Delete(0, true);
    file.Items->GetItem(0)->Path = "/b & c";
    file.Items->GetItem(1)->HintText = "";
    file.Items->Add(new TAlarmData(MakeAlarm("2026/5/4", "13:00:00", actRestart)));
    file.Save();

    const QString saved = SavedText();
    EXPECT_FALSE(saved.contains("注释"));
    EXPECT_FALSE(saved.contains("标记"));
    TAlarmDataFile reread;
    reread.FileName = file.FileName;
    reread.Load();
    ASSERT_EQ(reread.Items->GetCount(), 3);
    EXPECT_EQ(reread.Items->GetItem(0)->Date, "2026/5/2");
    EXPECT_EQ(reread.Items->GetItem(0)->Path, "/b & c");
    EXPECT_EQ(reread.Items->GetItem(1)->Date, "2026/5/3");
    EXPECT_EQ(reread.Items->GetItem(1)->HintText, "");
    EXPECT_EQ(reread.Items->GetItem(2)->Action, actRestart);
}

TEST_F(AlarmDataFileTest, OptionalElementsMayBeMissingAndAnyElementNameIsAnAlarm) {
    Write(
        AlarmFileBytes({"<定时><开启>true</开启><日期>2026/5/1</日期><时间>10:00:00</时间>"
                        "<自动删除>true</自动删除><动作>4</动作><类型>0</类型>"
                        "<开启提示>false</开启提示></定时>"}));
    file.Load();
    ASSERT_EQ(file.Items->GetCount(), 1);
    const TAlarmData& alarm = *file.Items->GetItem(0);
    EXPECT_EQ(alarm.Action, 4);
    EXPECT_FALSE(alarm.EnabledHint);
    EXPECT_TRUE(alarm.Path.isEmpty());
    EXPECT_TRUE(alarm.HintText.isEmpty());
    EXPECT_TRUE(alarm.Interval.isEmpty());
}

TEST_F(AlarmDataFileTest, EmptyListStaysEmpty) {
    Write(AlarmFileBytes({}));
    file.Load();
    EXPECT_EQ(file.Items->GetCount(), 0);
    file.Save();
    EXPECT_TRUE(SavedText().contains("<闹铃列表/>"));
}

// The alarms are written one at a time, outside the document, into what the rest of the
// document serialises to: the file must come out exactly as the whole-document writer would
// write it, in every encoding, around whatever else the file holds.
TEST_F(AlarmDataFileTest, SavedFileIsWhatTheWholeDocumentWriterWouldWrite) {
    struct Case {
        const char* Name;
        QString Declaration;  // empty: none
        QString Encoding;     // of the bytes
        QString Around;       // content beside the list, inside the root
    };
    const QString others = "<!-- 前 --><其他 甲=\"乙\"><内容>保留 &amp; 留</内容></其他>";
    // (The comment inside the list goes, as it always has: the list holds alarms only.)
    const Case cases[] = {
        {"GB2312", "encoding=\"GB2312\"", "GB2312", others},
        {"UTF8", "encoding=\"UTF-8\"", "UTF-8", others},
        {"NoDeclaredEncoding", "", "UTF-8", others},
        {"UTF16", "encoding=\"UTF-16\"", "UTF-16", others},
        {"MarkerLookalike", "encoding=\"UTF-8\"", "UTF-8",
         "<?chengchuan-timer-records?><x>a</x>"},
    };
    TAlarmData special = MakeAlarm("2026/12/24", "08:00:00", actOpenAddress, false, true,
                                   "圣诞 <快乐> & ☃ 😀\r\n\"第二行\"\t'");
    special.Path = "https://example.com/?a=1&b=2";
    special.Interval = "1,2,3";
    special.Type = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString declaration =
            QStringLiteral("<?xml version=\"1.0\" %1?>\n").arg(c.Declaration);
        Write(Encode(declaration + "<Root>" + c.Around + "<闹铃列表>" +
                         AlarmElement(MakeAlarm("2026/5/1", "10:00:00")) + "<!-- 列表内 -->" +
                         AlarmElement(MakeAlarm("2026/5/2", "11:00:00")) + "</闹铃列表><尾/></Root>",
                     c.Encoding));
        file.Load();
        ASSERT_EQ(file.Items->GetCount(), 2);
        file.Items->GetItem(0)->HintText = "改过";
        file.Items->Add(new TAlarmData(special));
        file.Items->Add(new TAlarmData(MakeAlarm("2026/5/3", "12:00:00")));
        file.Save();

        const QByteArray saved = ReadFile(file.FileName);
        platform::XmlDocument whole;
        whole.LoadFromBytes(saved, file.FileName);
        EXPECT_EQ(whole.SaveToBytes(), saved);
        EXPECT_EQ(whole.DocumentElement().FindChild("闹铃列表").ChildCount(), 4);
        EXPECT_TRUE(whole.DocumentElement().FindChild("尾"));

        TAlarmDataFile reread;
        reread.FileName = file.FileName;
        reread.Load();
        ASSERT_EQ(reread.Items->GetCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(*reread.Items->GetItem(i), *file.Items->GetItem(i)) << "alarm " << i + 1;
        }
    }
}

// The alarm element with each field element on a line of its own, so that the alarm and
// each of its fields have lines that tell them apart: the alarm's start tag is on the first
// line, field k (1 to 12, in the order written) on line k + 1.
QString OneFieldPerLine(const QString& alarmElement) {
    QString text = alarmElement;
    text.replace(QRegularExpression("(<闹铃>|</[^>]+>)(?=<)"), "\\1\n");
    return text;
}

struct BrokenAlarm {
    const char* Name;
    int Position;         // 1-based, among three alarms
    const char* Replace;  // element text to replace in the broken alarm
    const char* With;
    const char* Problem;  // what the message says after "第 N 个定时"
    int FieldLine;        // line within the alarm element: 0 the alarm's own, k field k's
};

class ReadErrorTest : public AlarmDataFileTest,
                      public ::testing::WithParamInterface<BrokenAlarm> {};

// The alarms before the broken one are read, the message says which alarm, which field and
// where, and the file is not saved over.
TEST_P(ReadErrorTest, NamesFilePositionFieldAndLine) {
    const BrokenAlarm& broken = GetParam();
    QStringList alarms;
    for (int position = 1; position <= 3; ++position) {
        alarms << AlarmElement(MakeAlarm(QStringLiteral("2026/5/%1").arg(position), "10:00:00",
                                         actPowerOff, true, true, "提醒"));
    }
    QString& bad = alarms[broken.Position - 1];
    ASSERT_TRUE(bad.contains(QString::fromUtf8(broken.Replace)));
    bad = OneFieldPerLine(
        bad.replace(QString::fromUtf8(broken.Replace), QString::fromUtf8(broken.With)));
    Write(AlarmFileBytes(alarms));
    const QByteArray before = ReadFile(file.FileName);
    // Declaration, root, settings and list take lines 1 to 4; the alarms start on line 5.
    const int alarmLine = 5 + broken.Position - 1;
    EXPECT_EQ(ErrorMessageOf([&] { file.Load(); }).toStdString(),
              QStringLiteral("读取定时列表出错 - %1：第 %1 个定时%2（文件 %3 第 %4 行）")
                  .arg(QString::number(broken.Position), QString::fromUtf8(broken.Problem),
                       file.FileName, QString::number(alarmLine + broken.FieldLine))
                  .toStdString());
    ASSERT_EQ(file.Items->GetCount(), broken.Position - 1);
    if (broken.Position > 1) {
        EXPECT_EQ(file.Items->GetItem(0)->Date, "2026/5/1");
    }
    // Saving the alarms read would lose the others.
    EXPECT_THROW(file.Save(), Exception);
    EXPECT_EQ(ReadFile(file.FileName), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrorTest,
    ::testing::Values(
        BrokenAlarm{"MissingEnabledFirst", 1, "<开启>true</开启>", "", "缺少“开启”", 0},
        BrokenAlarm{"MissingEnabledSecond", 2, "<开启>true</开启>", "", "缺少“开启”", 0},
        BrokenAlarm{"EmptyEnabled", 3, "<开启>true</开启>", "<开启/>", "的“开启”为空", 1},
        BrokenAlarm{"BadEnabled", 2, "<开启>true</开启>", "<开启>maybe</开启>",
                    "的“开启”值“maybe”无法读取，应为 true 或 false", 1},
        BrokenAlarm{"EmptyDate", 2, "<日期>2026/5/2</日期>", "<日期></日期>", "的“日期”为空", 2},
        BrokenAlarm{"MissingDate", 1, "<日期>2026/5/1</日期>", "", "缺少“日期”", 0},
        BrokenAlarm{"MissingTime", 3, "<时间>10:00:00</时间>", "", "缺少“时间”", 0},
        BrokenAlarm{"EmptyTime", 1, "<时间>10:00:00</时间>", "<时间/>", "的“时间”为空", 3},
        BrokenAlarm{"MissingAutoRemove", 2, "<自动删除>true</自动删除>", "", "缺少“自动删除”", 0},
        BrokenAlarm{"BadAutoRemove", 3, "<自动删除>true</自动删除>", "<自动删除>是</自动删除>",
                    "的“自动删除”值“是”无法读取，应为 true 或 false", 4},
        BrokenAlarm{"ActionOutOfRange", 2, "<动作>1</动作>", "<动作>40000</动作>",
                    "的“动作”值“40000”无法读取，应为 -32768 到 32767 之间的整数", 5},
        BrokenAlarm{"EmptyAction", 1, "<动作>1</动作>", "<动作></动作>", "的“动作”为空", 5},
        BrokenAlarm{"MissingType", 3, "<类型>0</类型>", "", "缺少“类型”", 0},
        BrokenAlarm{"BadType", 2, "<类型>0</类型>", "<类型>零</类型>",
                    "的“类型”值“零”无法读取，应为 -32768 到 32767 之间的整数", 6},
        BrokenAlarm{"MissingHintSwitch", 2, "<开启提示>true</开启提示>", "", "缺少“开启提示”", 0},
        BrokenAlarm{"LongBadHintSwitch", 1, "<开启提示>true</开启提示>",
                    "<开启提示>0123456789012345678901234567890123456789</开启提示>",
                    "的“开启提示”值“01234567890123456789012345678901…”无法读取，应为 true 或 "
                    "false",
                    9}),
    [](const auto& info) { return std::string(info.param.Name); });

struct BrokenFile {
    const char* Name;
    QByteArray Content;
    int Line;
    const char* Reason;  // part of the message
};

class BrokenFileTest : public AlarmDataFileTest,
                       public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, NamesFileAndTheLineAtFault) {
    Write(GetParam().Content);
    ExpectFileLineAndReason(ErrorMessageOf([&] { file.Load(); }), file.FileName, GetParam().Line,
                            GetParam().Reason);
    EXPECT_EQ(file.Items->GetCount(), 0);
}

// Three alarms, one line each from line 5; `text` is the reminder text of the second,
// spliced in as raw bytes after the file is encoded.
QByteArray ThreeAlarmsWithSecondText(const QByteArray& text, const QString& encoding = "GB2312") {
    QStringList alarms;
    for (int i = 1; i <= 3; ++i) {
        alarms << AlarmElement(MakeAlarm("2026/5/1", "10:00:00", actNone, true, true,
                                         QStringLiteral("提醒%1").arg(i)));
    }
    return AlarmFileBytes(alarms, encoding).replace(Encode("提醒2", encoding), text);
}

// A file of `count` alarms whose last one holds `text` as raw bytes; that alarm is on line
// count + 4.
QByteArray ManyAlarmsEndingWith(int count, const QByteArray& text) {
    QStringList alarms;
    for (int i = 1; i < count; ++i) {
        alarms << AlarmElement(MakeAlarm("2026/5/1", "10:00:00", actNone, true, true, "提醒"));
    }
    alarms << AlarmElement(MakeAlarm("2026/5/1", "10:00:00", actNone, true, true, "末尾"));
    return AlarmFileBytes(alarms).replace(Encode("末尾", "GB2312"), text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFileTest,
    ::testing::Values(
        BrokenFile{"BytesInvalidInGB2312", ThreeAlarmsWithSecondText("\xFF\xFE"), 6, "GB2312"},
        BrokenFile{"BytesInvalidInGB2312DeepInAFile", ManyAlarmsEndingWith(3000, "\xA1\xFF"), 3004,
                   "input conversion failed"},
        BrokenFile{"TruncatedCharacterInGB2312", ThreeAlarmsWithSecondText("\xD6\xD0\xD6"), 6,
                   "GB2312"},
        BrokenFile{"BytesInvalidInUTF8", ThreeAlarmsWithSecondText("\xC3\x28", "UTF-8"), 6,
                   "UTF-8"},
        BrokenFile{"MismatchedTag", ThreeAlarmsWithSecondText(Encode("x</文字>", "GB2312")), 6,
                   "mismatch"},
        BrokenFile{"BrokenStartTag", AlarmFileBytes({"<闹铃>", "<开启>true</开启", "</闹铃>"}), 7,
                   "expected '>'"},
        // The whole file is read before any alarm is: a broken file is named as such even
        // when an alarm before the break does not read.
        BrokenFile{"BrokenAfterAnUnreadableAlarm",
                   AlarmFileBytes({"<闹铃><日期>2026/5/1</日期></闹铃>", "<闹铃>", "<开启>true</开启",
                                   "</闹铃>"}),
                   8, "expected '>'"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AlarmDataFileTest, FileWithABareDocumentTypeRoundTrips) {
    QByteArray content = AlarmFileBytes(
        {AlarmElement(MakeAlarm("2026/5/1", "10:00:00", actNone, true, true, "开会 & 喝水"))});
    content.replace("?>\n", "?>\n<!DOCTYPE Root>\n");
    Write(content);
    file.Load();
    ASSERT_EQ(file.Items->GetCount(), 1);
    EXPECT_EQ(file.Items->GetItem(0)->HintText, "开会 & 喝水");
    file.Items->Add(new TAlarmData(MakeAlarm("2026/5/2", "11:00:00")));
    file.Save();
    EXPECT_TRUE(SavedText().contains("?>\n<!DOCTYPE Root>\n<Root>")) << SavedText().toStdString();

    TAlarmDataFile reread;
    reread.FileName = file.FileName;
    reread.Load();
    ASSERT_EQ(reread.Items->GetCount(), 2);
    EXPECT_EQ(*reread.Items->GetItem(0), *file.Items->GetItem(0));
    EXPECT_EQ(*reread.Items->GetItem(1), *file.Items->GetItem(1));
}

// Element names cannot fall back on character references as texts do: a file whose
// encoding cannot write the alarm elements' names is not saved over with an unreadable one.
TEST_F(AlarmDataFileTest, SaveRefusesAnEncodingThatCannotWriteTheNames) {
    Write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Root><caf\xE9/></Root>\n");
    const QByteArray before = ReadFile(file.FileName);
    file.Load();
    file.Items->Add(new TAlarmData(MakeAlarm("2026/5/1", "10:00:00")));
    EXPECT_EQ(ErrorMessageOf([&] { file.Save(); }).toStdString(),
              QStringLiteral("无法保存 %1：名称“配置”无法用文档的编码 ISO-8859-1 写出，"
                             "不能写入 XML 文档")
                  .arg(file.FileName)
                  .toStdString());
    EXPECT_EQ(ReadFile(file.FileName), before);
}

// A text that the load would refuse is refused by the save, which names the alarm and the
// field and leaves the file byte for byte as it was.
TEST_F(AlarmDataFileTest, SaveRefusesATextItCouldNotReadBack) {
    struct Case {
        const char* Name;
        int Position;  // 2 changes an alarm read from the file, 3 adds one
        void (*Spoil)(TAlarmData&);
        const char* Problem;
    };
    const Case cases[] = {
        {"HintTextOverTheLimit", 2,
         [](TAlarmData& alarm) {
             // 3 bytes a character in UTF-8, which is what the loader counts.
             alarm.HintText = QString(platform::kMaxXmlTextBytes / 3, u'中') + "ab";
         },
         "的“文本”长 10000001 字节，超过本程序能读回的上限 10000000 字节"},
        {"AddedWithHintTextOverTheLimit", 3,
         [](TAlarmData& alarm) {
             alarm.HintText = QString(platform::kMaxXmlTextBytes / 3, u'中') + "ab";
         },
         "的“文本”长 10000001 字节，超过本程序能读回的上限 10000000 字节"},
        {"PathWithAControlCharacter", 2,
         [](TAlarmData& alarm) { alarm.Path = QStringLiteral("/bin/响铃") + QChar(0x1B); },
         "的“地址”含有 XML 文件不能保存的字符 U+001B"},
        {"AddedWithADateHoldingAControlCharacter", 3,
         [](TAlarmData& alarm) { alarm.Date = QStringLiteral("2026/5/3") + QChar(0x1); },
         "的“日期”含有 XML 文件不能保存的字符 U+0001"},
        {"ImageWithANonCharacter", 2,
         [](TAlarmData& alarm) { alarm.Image = QString(QChar(0xFFFF)); },
         "的“图像”含有 XML 文件不能保存的字符 U+FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(AlarmFileBytes({AlarmElement(MakeAlarm("2026/5/1", "10:00:00")),
                              AlarmElement(MakeAlarm("2026/5/2", "11:00:00"))}));
        const QByteArray before = ReadFile(file.FileName);
        file.Load();
        if (c.Position == 3) {
            file.Items->Add(new TAlarmData(MakeAlarm("2026/5/3", "12:00:00")));
        }
        c.Spoil(*file.Items->GetItem(c.Position - 1));
        file.Items->GetItem(0)->Enabled = false;  // a change that alone would be saved
        EXPECT_EQ(ErrorMessageOf([&] { file.Save(); }).toStdString(),
                  QStringLiteral("无法保存 %1：第 %2 个定时%3")
                      .arg(file.FileName, QString::number(c.Position), QString::fromUtf8(c.Problem))
                      .toStdString());
        EXPECT_EQ(ReadFile(file.FileName), before);
    }
}

}  // namespace
