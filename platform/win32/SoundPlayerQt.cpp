// Windows: alarm sounds through the Media Control Interface (platform/win32/Sound.h). MCI
// tells the end of a sound only to a window; a timer that asks whether it still plays does
// for looping and for the end of a sound played once.

#include "platform/SoundPlayer.h"

#include <QDir>
#include <QTimer>

#include "platform/win32/Sound.h"

namespace platform {
namespace {

constexpr int PollMSecs = 200;

class MciSoundPlayer final : public SoundPlayer {
public:
    MciSoundPlayer() {
        FPoll.setInterval(PollMSecs);
        QObject::connect(&FPoll, &QTimer::timeout, &FPoll, [this] { Poll(); });
    }
    ~MciSoundPlayer() override { Stop(); }

    void Play(const QString& file, bool loop) override {
        Stop();
        FLoop = loop;
        const QString path = PlayablePath(file);
        if (path.isEmpty()) {
            return;
        }
        const win32::Outcome played = FSound.Play(QDir::toNativeSeparators(path).toStdWString());
        if (!played.Succeeded) {
            TellFailed(QString::fromStdWString(played.Reason));
            return;
        }
        FPoll.start();
    }

    void Stop() override {
        FPoll.stop();
        FSound.Close();
    }

private:
    void Poll() {
        if (!FSound.Ended()) {
            return;
        }
        if (FLoop) {
            const win32::Outcome replayed = FSound.Replay();
            if (!replayed.Succeeded) {
                Stop();
                TellFailed(QString::fromStdWString(replayed.Reason));
            }
            return;
        }
        Stop();
        if (OnEnded) {
            OnEnded();
        }
    }

    win32::MciSound FSound;
    QTimer FPoll;
    bool FLoop = false;
};

}  // namespace

bool HasSoundOutput() {
    return win32::HasSoundOutput();
}

std::unique_ptr<SoundPlayer> NewSystemSoundPlayer() {
    return std::make_unique<MciSoundPlayer>();
}

}  // namespace platform
