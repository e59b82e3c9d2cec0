#pragma once

// The window that lists the alarms that came due unseen (the program was not running, a
// reminder was open, the computer slept or the clock was set). The balloon that tells of them
// lasts seconds; this list stays, and gathers later ones, until the user closes it.

#include <QDialog>
#include <vector>

#include "alarm/Alarm.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class TMissedAlarmsForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMissedAlarmsForm)

public:
    explicit TMissedAlarmsForm(QWidget* owner);

    // Appends the alarms to those listed since the window was last closed.
    void Add(const std::vector<TMissedAlarm>& missed);
    // Whether there are alarms the user has not closed the window on.
    bool Pending() const;
    // Shows the window in front, without blocking the rest of the program, when it has
    // alarms to list.
    void ShowIfPending();

private:
    QLabel* lblInfo;
    QTreeWidget* lvMissed;
    QPushButton* btnClose;
};
