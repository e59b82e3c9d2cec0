/*
 * Loop and Once both go through Start, which gets a player from the platform backend, sends its
 * failures to the report callback and starts it. Loop hands the player to the caller, while Once
 * keeps it in FOnce.
 */
#include "alarm/AlarmSound.h"

#include "platform/SystemBackend.h"

TAlarmSound::TAlarmSound(TReport Report) : FReport(std::move(Report)) {}

TAlarmSound::~TAlarmSound() = default;

std::unique_ptr<platform::SoundPlayer> TAlarmSound::Loop(const TAlarmData& Alarm, int Position) {
    return Start(Alarm, Position, true);
}

void TAlarmSound::Once(const TAlarmData& Alarm, int Position) {
    if (std::unique_ptr<platform::SoundPlayer> player = Start(Alarm, Position, false)) {
        FOnce = std::move(player);  // ends the one before
    }
}

std::unique_ptr<platform::SoundPlayer> TAlarmSound::Start(const TAlarmData& Alarm, int Position,
                                                          bool Looped) {
    // A blank Music file means no sound, and nothing is reported.
    if (Alarm.Music.trimmed().isEmpty()) {
        return nullptr;
    }
    std::unique_ptr<platform::SoundPlayer> player = platform::Backend().NewSoundPlayer();
    if (!player) {
        return nullptr;
    }
    // Alarm and Position are captured by value, so a failure reported long after this call still
    // names the right alarm.
    player->OnFailed = [this, Alarm, Position](const QString& reason) {
        if (FReport) {
            FReport(SoundFailureNotice(Alarm, Position, reason));
        }
    };
    player->Play(Alarm.Music, Looped);
    return player;
}

QString SoundFailureNotice(const TAlarmData& Alarm, int Position, const QString& Reason) {
    return QStringLiteral("第 %1 个定时（%2 %3）的声音没有播放：%4\n文件：%5")
        .arg(Position)
        .arg(Alarm.Date, Alarm.Time, Reason, Alarm.Music);
}
