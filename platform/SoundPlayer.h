#pragma once

// Plays an alarm's sound file: over and over until stopped (while its reminder box is open),
// or once. Nothing here waits for the sound or throws: a file that cannot be played, or a
// system without a sound device, is told through OnFailed with the reason, at once or when
// the system finds out, and the caller goes on in silence.

#include <QString>
#include <functional>
#include <memory>

namespace platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;  // ends the sound, without telling OnEnded

    // Starts `file` from its beginning, ending what this player played before.
    virtual void Play(const QString& file, bool loop) = 0;
    // Ends the sound, without telling OnEnded.
    virtual void Stop() = 0;

    // Why the last Play brought no sound, in the user's words; told once per Play.
    std::function<void(const QString& reason)> OnFailed;
    // A sound played once came to its end.
    std::function<void()> OnEnded;

protected:
    void TellFailed(const QString& reason) const;
    // The full path of `file` when it may be played; otherwise empty, and OnFailed is told
    // why (missing, a folder, unreadable, no sound device) before the system is asked.
    QString PlayablePath(const QString& file) const;
};

// The system's own player: Qt Multimedia on Linux, the Windows multimedia API on Windows.
std::unique_ptr<SoundPlayer> NewSystemSoundPlayer();

// Whether the system has a device to play sound on.
bool HasSoundOutput();

}  // namespace platform
