#pragma once

// A sound file played through the Media Control Interface (MCI): its DirectShow device
// ("mpegvideo") plays WAV and MP3 on every Windows, and whatever else the system has codecs
// for. Calls return at once; the sound plays on while the caller goes on.

#include <string>

#include "platform/win32/SystemMessage.h"

namespace platform::win32 {

// Whether the system has a device to play sound on.
bool HasSoundOutput();

class MciSound final {
public:
    MciSound();  // takes an alias no other MciSound of this process uses
    ~MciSound();
    MciSound(const MciSound&) = delete;
    MciSound& operator=(const MciSound&) = delete;

    // Opens the file (closing any opened before) and plays it from its start; on failure,
    // MCI's own words for why.
    Outcome Play(const std::wstring& file);
    // Plays the opened file again from its start.
    Outcome Replay();
    // True once the opened file has played to its end or was stopped (not while it is still
    // being made ready), and without one.
    bool Ended() const;
    // Stops and closes the file; nothing happens without one.
    void Close();

private:
    Outcome PlayFromStart();

    std::wstring alias_;
    bool open_ = false;
};

}  // namespace platform::win32
