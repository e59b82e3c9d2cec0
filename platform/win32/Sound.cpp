#include "platform/win32/Sound.h"

#include <windows.h>
// After <windows.h>, whose types they use.
#include <mmsystem.h>

#include <atomic>

namespace platform::win32 {
namespace {

// Sends an MCI command string; MCI's words for a failure (empty on success), and the
// device's answer in `answer` where one is given.
std::wstring Send(const std::wstring& command, std::wstring* answer = nullptr) {
    wchar_t buffer[128] = {};
    const MCIERROR error =
        ::mciSendStringW(command.c_str(), buffer, sizeof buffer / sizeof buffer[0], nullptr);
    if (error != 0) {
        wchar_t text[256] = {};
        if (!::mciGetErrorStringW(error, text, sizeof text / sizeof text[0]) || text[0] == 0) {
            return L"MCI error " + std::to_wstring(error);
        }
        return text;
    }
    if (answer) {
        *answer = buffer;
    }
    return {};
}

Outcome OutcomeOf(const std::wstring& failure) {
    return {failure.empty(), failure};
}

}  // namespace

bool HasSoundOutput() {
    return ::waveOutGetNumDevs() > 0;
}

MciSound::MciSound() {
    static std::atomic<unsigned> next{0};
    alias_ = L"chengchuan_sound_" + std::to_wstring(++next);
}

MciSound::~MciSound() {
    Close();
}

Outcome MciSound::Play(const std::wstring& file) {
    Close();
    const std::wstring opened = Send(L"open \"" + file + L"\" type mpegvideo alias " + alias_);
    if (!opened.empty()) {
        return OutcomeOf(opened);
    }
    open_ = true;
    const Outcome played = PlayFromStart();
    if (!played.Succeeded) {
        Close();
    }
    return played;
}

Outcome MciSound::Replay() {
    // A sound that has played to its end is stopped first: Wine's DirectShow device takes a
    // bare "play from 0" then for done at once, without a sound.
    Send(L"stop " + alias_);
    return PlayFromStart();
}

Outcome MciSound::PlayFromStart() {
    return OutcomeOf(Send(L"play " + alias_ + L" from 0"));
}

bool MciSound::Ended() const {
    std::wstring mode;
    return !open_ || !Send(L"status " + alias_ + L" mode", &mode).empty() || mode == L"stopped";
}

void MciSound::Close() {
    if (open_) {
        Send(L"stop " + alias_);
        Send(L"close " + alias_);
        open_ = false;
    }
}

}  // namespace platform::win32
