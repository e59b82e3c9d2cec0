#pragma once

// An alarm's sound (its Music file): over and over while its reminder box is open, once for
// an alarm without one. A sound that cannot be played is reported, naming the alarm, the
// file and the reason; the reminder and the action go on without it. Nothing here waits for
// the sound.

#include <QString>
#include <functional>
#include <memory>

#include "alarm/AlarmDataFile.h"
#include "platform/SoundPlayer.h"

class TAlarmSound final {
public:
    using TReport = std::function<void(const QString& Message)>;

    // `Report` is told of sounds that cannot be played, perhaps long after they started.
    explicit TAlarmSound(TReport Report);
    ~TAlarmSound();
    TAlarmSound(const TAlarmSound&) = delete;
    TAlarmSound& operator=(const TAlarmSound&) = delete;

    // Starts the alarm's sound over and over; it stops when the returned player goes. Null
    // for an alarm without a sound, or where the system plays none.
    [[nodiscard]] std::unique_ptr<platform::SoundPlayer> Loop(const TAlarmData& Alarm,
                                                              int Position);
    // Plays the alarm's sound once. A later alarm's sound takes over from one still playing.
    void Once(const TAlarmData& Alarm, int Position);

private:
    std::unique_ptr<platform::SoundPlayer> Start(const TAlarmData& Alarm, int Position,
                                                 bool Looped);

    TReport FReport;
    std::unique_ptr<platform::SoundPlayer> FOnce;
};

// What the user is told when an alarm's sound cannot be played.
QString SoundFailureNotice(const TAlarmData& Alarm, int Position, const QString& Reason);
