#pragma once

// The countdown before the power action of an alarm that fired without a reminder: a
// top-most window that names the action and the alarm's time and counts the seconds left,
// with 立即执行 and 取消. When the time runs out the action goes ahead without a question.
// The window never blocks the checker, and other windows only when it opens over a modal
// dialog, which would otherwise keep it out of reach. Closing
// it (Escape, the title bar) is 取消; destroying it unanswered (the program ends) answers
// nothing, so the action is not carried out.

#include <QDialog>
#include <functional>

#include "alarm/AlarmDataFile.h"
#include "platform/BoxKeyGuard.h"

class QLabel;
class QPushButton;
class QTimer;

class TPowerCountdownForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPowerCountdownForm)

public:
    // true: carry the action out (立即执行, or the time ran out); false: drop it (取消).
    using Answer = std::function<void(bool carryOut)>;

    // Shown at once, in front of other windows and a little apart from other countdowns; it
    // deletes itself once answered. `clock` times the key guard of its first second (the
    // system's when unset).
    static TPowerCountdownForm* Open(const TAlarmData& alarm, int seconds, Answer answer,
                                     platform::BoxKeyGuard::Clock clock = {});

    TPowerCountdownForm(const TAlarmData& alarm, int seconds, Answer answer);

    // How many countdowns are open, unanswered.
    static int OpenCount();

    int SecondsLeft() const { return FSecondsLeft; }
    // One second has passed (the window's timer calls it every second): counts down, and
    // carries the action out when none is left.
    void Tick();

    // "定时 <date> <time> 到了，将关机。"
    static QString ActionLine(const TAlarmData& alarm);
    // "<n> 秒后关机。"
    static QString SecondsLine(const TAlarmData& alarm, int seconds);

private:
    void Answered(bool carryOut);
    void ShowSecondsLeft();

    TAlarmData FAlarm;
    int FSecondsLeft;
    Answer FAnswer;
    QLabel* lblAction;
    QLabel* lblSecondsLeft;
    QPushButton* btnRunNow;
    QPushButton* btnCancel;
    QTimer* tmrCountdown;
};
