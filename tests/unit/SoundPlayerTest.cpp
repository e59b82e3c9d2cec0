// The system's sound player on Linux, run against a null sink of a private PulseAudio
// (tests/support/with_null_sink.sh) or against no sound server at all: what it tells of a
// sound that ends, and why a sound does not play.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "AlarmFixtures.h"
#include "ToneWav.h"
#include "platform/SoundPlayer.h"

namespace {

// What a player told, in order.
struct Told {
    QStringList Failures;
    int Ends = 0;
};

std::unique_ptr<platform::SoundPlayer> Player(Told& told) {
    std::unique_ptr<platform::SoundPlayer> player = platform::NewSystemSoundPlayer();
    player->OnFailed = [&told](const QString& reason) { told.Failures << reason; };
    player->OnEnded = [&told] { ++told.Ends; };
    return player;
}

QByteArray ToneWav(double seconds) {
    return QByteArray::fromStdString(testsupport::ToneWav(seconds));
}

class SoundPlayer : public ::testing::Test {
protected:
    QString File(const char* name, const QByteArray& content) const {
        const QString path = Folder.filePath(QString::fromUtf8(name));
        testsupport::WriteFile(path, content);
        return path;
    }
    QTemporaryDir Folder;
};

TEST_F(SoundPlayer, FilesThatCannotBeOpenedSayWhyAtOnce) {
    const std::pair<QString, const char*> cases[] = {
        {Folder.filePath("无此文件.wav"), "文件不存在"},
        {Folder.path(), "文件无法读取"},  // a folder
    };
    for (const auto& [file, reason] : cases) {
        Told told;
        Player(told)->Play(file, true);
        EXPECT_EQ(told.Failures, QStringList{reason});
        EXPECT_EQ(told.Ends, 0);
    }
}

TEST_F(SoundPlayer, ASoundPlayedOnceTellsItsEnd) {
    Told told;
    const auto player = Player(told);
    player->Play(File("tone.wav", ToneWav(0.3)), false);
    EXPECT_TRUE(QTest::qWaitFor([&told] { return told.Ends == 1; }, 10000));
    EXPECT_TRUE(told.Failures.isEmpty()) << told.Failures.join('\n').toStdString();
}

TEST_F(SoundPlayer, ALoopedSoundGoesOnUntilStopped) {
    Told told;
    const auto player = Player(told);
    player->Play(File("tone.wav", ToneWav(0.2)), true);
    QTest::qWait(1500);  // rounds enough to end several times over
    player->Stop();
    QTest::qWait(300);
    EXPECT_EQ(told.Ends, 0);
    EXPECT_TRUE(told.Failures.isEmpty()) << told.Failures.join('\n').toStdString();
}

TEST_F(SoundPlayer, AFileThatIsNoSoundIsToldOnceWithTheSystemsWords) {
    Told told;
    const auto player = Player(told);
    player->Play(File("假的.mp3", "no sound in here, only words"), true);
    EXPECT_TRUE(QTest::qWaitFor([&told] { return !told.Failures.isEmpty(); }, 10000));
    QTest::qWait(500);  // the back end tends to send a second error
    ASSERT_EQ(told.Failures.size(), 1);
    EXPECT_TRUE(told.Failures[0].startsWith("无法作为声音播放（") ||
                told.Failures[0].startsWith("不支持这种声音格式"))
        << told.Failures[0].toStdString();
}

// Run with no sound server at all.
TEST_F(SoundPlayer, WithoutADeviceAPlayableFileIsToldWhy) {
    Told told;
    Player(told)->Play(File("tone.wav", ToneWav(0.3)), false);
    EXPECT_EQ(told.Failures, QStringList{"没有可用的声音输出设备"});
}

}  // namespace
