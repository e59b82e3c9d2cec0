#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "AlarmFixtures.h"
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

struct BrokenAlarm {
    const char* Name;
    const char* Replace;  // element text to replace in the second alarm
    const char* With;
};

class ReadErrorTest : public AlarmDataFileTest,
                      public ::testing::WithParamInterface<BrokenAlarm> {};

TEST_P(ReadErrorTest, StopsAtTheBadAlarmWithItsPositionAndRefusesToSave) {
    const QString good = AlarmElement(MakeAlarm("2026/5/1", "10:00:00"));
    QString bad = AlarmElement(MakeAlarm("2026/5/2", "11:00:00", actPowerOff));
    bad.replace(GetParam().Replace, GetParam().With);
    Write(AlarmFileBytes({good, bad, good}));
    const QByteArray before = ReadFile(file.FileName);
    try {
        file.Load();
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, "读取定时列表出错 - 2");
    }
    ASSERT_EQ(file.Items->GetCount(), 1);
    EXPECT_EQ(file.Items->GetItem(0)->Date, "2026/5/1");
    // Saving the one alarm read would lose the other two.
    EXPECT_THROW(file.Save(), Exception);
    EXPECT_EQ(ReadFile(file.FileName), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrorTest,
    ::testing::Values(BrokenAlarm{"EmptyDate", "<日期>2026/5/2</日期>", "<日期></日期>"},
                      BrokenAlarm{"MissingTime", "<时间>11:00:00</时间>", ""},
                      BrokenAlarm{"BadBoolean", "<开启>true</开启>", "<开启>maybe</开启>"},
                      BrokenAlarm{"ActionOutOfRange", "<动作>1</动作>", "<动作>40000</动作>"},
                      BrokenAlarm{"MissingHintSwitch", "<开启提示>false</开启提示>", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
