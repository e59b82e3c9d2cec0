// An alarm's sound on the fake system: looped exactly while its box is open, once without a
// box, and a sound that cannot be played never stops the reminder or the action.

#include <gtest/gtest.h>

#include "CheckerFixture.h"
#include "alarm/Firing.h"

using namespace testsupport;

namespace {

using AlarmSoundTest = CheckerFixture;

TAlarmData WithSound(bool hint, short action = actNone) {
    TAlarmData alarm = MakeAlarm("2026/12/12", "12:30:00", action, true, hint, "起床");
    alarm.Music = "/sounds/铃声 1.ogg";
    return alarm;
}

TEST_F(AlarmSoundTest, LoopsWhileTheBoxIsOpenAndStopsWhenItCloses) {
    Load({WithSound(true)});
    std::vector<FakeBackend::Sound> whileOpen;
    fake->WhileBoxOpen = [&](const FakeBackend::Box&) { whileOpen = fake->Sounds; };
    TickAt(QTime(12, 30, 0));
    ASSERT_EQ(whileOpen.size(), 1u);
    EXPECT_EQ(whileOpen[0].File, "/sounds/铃声 1.ogg");
    EXPECT_TRUE(whileOpen[0].Loop);
    EXPECT_TRUE(whileOpen[0].Sounding);
    ASSERT_EQ(fake->Sounds.size(), 1u);
    EXPECT_FALSE(fake->Sounds[0].Sounding);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AlarmSoundTest, WithoutABoxPlaysOnceAndTheCheckGoesOn) {
    Load({WithSound(false)});
    TickAt(QTime(12, 30, 0));
    ASSERT_EQ(fake->Sounds.size(), 1u);
    EXPECT_FALSE(fake->Sounds[0].Loop);
    EXPECT_TRUE(fake->Sounds[0].Sounding);  // plays on after the pass
    fake->EndSounding();
    EXPECT_FALSE(fake->Sounds[0].Sounding);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AlarmSoundTest, NoSoundNamedMeansNoPlayer) {
    Load({MakeAlarm("2026/12/12", "12:30:00", actNone, true, true, "起床"),
          MakeAlarm("2026/12/12", "12:30:00", actNone, true, false)});
    TickAt(QTime(12, 30, 0));
    EXPECT_TRUE(fake->Sounds.empty());
    EXPECT_EQ(fake->Boxes.size(), 1u);
}

// The sound is the firing's own: a repeating alarm sounds at each occurrence and moves on,
// and a power action without a box plays its sound once and still waits for its countdown.
TEST_F(AlarmSoundTest, ARepeatingAlarmLoopsAtEachOccurrenceAndMovesOn) {
    TAlarmData alarm = WithSound(true);
    alarm.Type = 1;  // every minute
    alarm.Interval = "0:1";
    Load({alarm});
    TickAt(QTime(12, 30, 0));
    TickAt(QTime(12, 31, 0));
    ASSERT_EQ(fake->Sounds.size(), 2u);
    for (const FakeBackend::Sound& sound : fake->Sounds) {
        EXPECT_TRUE(sound.Loop);
        EXPECT_FALSE(sound.Sounding);
    }
    ASSERT_EQ(OnDisk().size(), 1);
    EXPECT_EQ(OnDisk()[0].Time, "12:32:00");
    EXPECT_EQ(OnDisk()[0].Music, alarm.Music);
    EXPECT_TRUE(OnDisk()[0].Enabled);
}

TEST_F(AlarmSoundTest, APowerActionWithoutABoxSoundsOnceAndWaitsForItsCountdown) {
    Load({WithSound(false, actPowerOff)});
    checker.PowerCountdownSecs = 30;
    std::vector<TFiring> told;
    checker.OnCountdown = [&](const TFiring& firing) { told.push_back(firing); };
    TickAt(QTime(12, 30, 0));
    ASSERT_EQ(fake->Sounds.size(), 1u);
    EXPECT_FALSE(fake->Sounds[0].Loop);
    EXPECT_TRUE(fake->Sounds[0].Sounding);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].Deferred);
    EXPECT_TRUE(fake->PowerRequests.empty());
    EXPECT_TRUE(errors.isEmpty());
}

// The system may refuse at once (a missing file) or find out later (a file it cannot
// decode): while the box is open, or after the pass for a sound played once.
struct FailureCase {
    const char* Name;
    bool Hint;
    bool Late;
};

class SoundFailureTest : public AlarmSoundTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SoundFailureTest, TheReminderAndTheActionGoOnAndTheNoticeNamesFileAndReason) {
    const FailureCase& c = GetParam();
    Load({WithSound(c.Hint, actPowerOff)});
    if (!c.Late) {
        fake->SoundFailure = "文件不存在";
    } else if (c.Hint) {
        fake->WhileBoxOpen = [this](const FakeBackend::Box&) { fake->FailSounding("文件不存在"); };
    }
    TickAt(QTime(12, 30, 0));
    if (c.Late && !c.Hint) {
        EXPECT_TRUE(errors.isEmpty());
        fake->FailSounding("文件不存在");
    }
    EXPECT_EQ(fake->Boxes.size(), c.Hint ? 1u : 0u);
    EXPECT_EQ(fake->PowerRequests.size(), 1u);
    EXPECT_TRUE(OnDisk().isEmpty());
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains("/sounds/铃声 1.ogg")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("文件不存在")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("第 1 个定时")) << errors[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Failures, SoundFailureTest,
                         ::testing::Values(FailureCase{"AtOnceWithBox", true, false},
                                           FailureCase{"AtOnceWithoutBox", false, false},
                                           FailureCase{"WhileTheBoxIsOpen", true, true},
                                           FailureCase{"AfterThePass", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
