#include "platform/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace platform {
namespace {

// Qt Multimedia's player. Its own looping (QMediaPlayer::Infinite) stops after a few rounds
// now and then with Qt 6.4's GStreamer back end, and a seek back to the start after the end
// plays nothing: each round loads the file afresh instead.
class MediaSoundPlayer final : public SoundPlayer {
public:
    ~MediaSoundPlayer() override { Stop(); }

    void Play(const QString& file, bool loop) override {
        Stop();
        FLoop = loop;
        const QString path = PlayablePath(file);
        if (path.isEmpty()) {
            return;
        }
        FUrl = QUrl::fromLocalFile(path);
        StartRound();
    }

    void Stop() override {
        FUrl.clear();
        if (FPlayer) {
            FPlayer->stop();
        }
    }

private:
    void MakePlayer() {
        FPlayer = std::make_unique<QMediaPlayer>();
        FOutput = std::make_unique<QAudioOutput>();
        FPlayer->setAudioOutput(FOutput.get());
        QObject::connect(FPlayer.get(), &QMediaPlayer::errorOccurred, FPlayer.get(),
                         [this](QMediaPlayer::Error error, const QString& text) {
                             // Once: the back end tends to add a second error.
                             if (!FUrl.isEmpty() && error != QMediaPlayer::NoError) {
                                 FUrl.clear();
                                 TellFailed(Reason(error, text));
                             }
                         });
        QObject::connect(FPlayer.get(), &QMediaPlayer::mediaStatusChanged, FPlayer.get(),
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia && !FUrl.isEmpty()) {
                                 RoundEnded();
                             }
                         });
    }

    void StartRound() {
        if (!FPlayer) {
            MakePlayer();
        }
        FPlayer->setSource(QUrl());
        FPlayer->setSource(FUrl);
        FPlayer->play();
    }

    void RoundEnded() {
        if (!FLoop) {
            FUrl.clear();
            if (OnEnded) {
                OnEnded();
            }
            return;
        }
        // Not from within the player's own signal: loading a source there unsettles it.
        QTimer::singleShot(0, FPlayer.get(), [this] {
            if (!FUrl.isEmpty()) {
                StartRound();
            }
        });
    }

    static QString Reason(QMediaPlayer::Error error, const QString& text) {
        QString reason;
        switch (error) {
            case QMediaPlayer::FormatError:
                reason = QStringLiteral("不支持这种声音格式");
                break;
            case QMediaPlayer::AccessDeniedError:
                reason = QStringLiteral("没有读取权限");
                break;
            default:
                reason = QStringLiteral("无法作为声音播放");
                break;
        }
        return text.isEmpty() ? reason : QStringLiteral("%1（%2）").arg(reason, text);
    }

    std::unique_ptr<QAudioOutput> FOutput;  // outlives the player that sends to it
    std::unique_ptr<QMediaPlayer> FPlayer;
    QUrl FUrl;  // empty while nothing should sound
    bool FLoop = false;
};

}  // namespace

bool HasSoundOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

std::unique_ptr<SoundPlayer> NewSystemSoundPlayer() {
    return std::make_unique<MediaSoundPlayer>();
}

}  // namespace platform
