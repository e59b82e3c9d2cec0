// Runs with Wine's audio drivers switched off (see CMakeLists.txt): nothing may reach a real
// device. Whether or not the system can play, every call comes back and a failure says why.

#include "platform/win32/Sound.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../support/ToneWav.h"
#include "support/TempFolder.h"

namespace {

using platform::win32::MciSound;
using platform::win32::Outcome;
using testsupport::ToneWav;
using win32test::TempFolder;

TEST(SoundTest, FilesThatCannotPlaySayWhy) {
    const TempFolder folder;
    const std::wstring notSound = folder.WriteFile(L"not-a-sound.wav", "plain text, no sound");
    for (const std::wstring& file : {folder / L"missing.wav", notSound}) {
        MciSound sound;
        const Outcome played = sound.Play(file);
        EXPECT_FALSE(played.Succeeded);
        EXPECT_FALSE(played.Reason.empty());
        EXPECT_TRUE(sound.Ended());
    }
}

TEST(SoundTest, APlayableFilePlaysToItsEndOrSaysWhyNot) {
    const TempFolder folder;
    const std::wstring tone = folder.WriteFile(L"声音 tone.wav", ToneWav(0.3));
    MciSound sound;
    const Outcome played = sound.Play(tone);
    if (!played.Succeeded) {
        // No device here: the reason is the system's, and nothing stays open.
        EXPECT_FALSE(played.Reason.empty());
        EXPECT_TRUE(sound.Ended());
        return;
    }
    DWORD waited = 0;
    while (!sound.Ended() && waited < 10000) {
        ::Sleep(50);
        waited += 50;
    }
    EXPECT_TRUE(sound.Ended()) << "a 0.3 s sound still plays after 10 s";
    EXPECT_TRUE(sound.Replay().Succeeded);
    sound.Close();
    EXPECT_TRUE(sound.Ended());
}

TEST(SoundTest, EachSoundHasItsOwnAlias) {
    const TempFolder folder;
    const std::wstring tone = folder.WriteFile(L"tone.wav", ToneWav(2));
    MciSound first;
    MciSound second;
    const Outcome a = first.Play(tone);
    const Outcome b = second.Play(tone);
    // Whatever the system can play, the second never fails because the first holds a name.
    EXPECT_EQ(a.Succeeded, b.Succeeded)
        << "reasons: " << a.Reason.size() << ", " << b.Reason.size();
    first.Close();
    second.Close();
}

}  // namespace
