// Plays a sound file through MCI a given number of rounds, each from its start once the one
// before has ended, then closes it: what the program's player does with a looped sound.
//
//     sound_probe FILE ROUNDS

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "platform/win32/Sound.h"

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);  // the file's name is wide
    if (argv == nullptr || argc != 3) {
        std::fputs("usage: sound_probe FILE ROUNDS\n", stderr);
        return 2;
    }
    const int rounds = std::stoi(argv[2]);
    platform::win32::MciSound sound;
    platform::win32::Outcome played = sound.Play(argv[1]);
    for (int round = 1; played.Succeeded && round <= rounds; ++round) {
        while (!sound.Ended()) {
            ::Sleep(20);
        }
        if (round < rounds) {
            played = sound.Replay();
        }
    }
    sound.Close();
    if (!played.Succeeded) {
        std::fprintf(stderr, "not played: %ls\n", played.Reason.c_str());
        return 1;
    }
    std::puts("closed");
    return 0;
}
