#include "app/PowerCountdownForm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/AlarmListColumns.h"
#include "app/FormBuilder.h"
#include "app/Itssys.h"
#include "app/SkinCtrlDM.h"

namespace {

constexpr QSize DesignedSize(360, 124);
// How far each further open countdown stands from the one before it.
constexpr int CascadeStep = 28;
// Room beside the longest line.
constexpr int SideMargins = 2 * 20;

}  // namespace

int TPowerCountdownForm::OpenCount() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.begin(), windows.end(), [](const QWidget* window) {
        return qobject_cast<const TPowerCountdownForm*>(window) != nullptr && window->isVisible();
    }));
}

QString TPowerCountdownForm::ActionLine(const TAlarmData& alarm) {
    return QStringLiteral("定时 %1 %2 到了，将%3。")
        .arg(alarm.Date, alarm.Time, ActionText(alarm.Action));
}

QString TPowerCountdownForm::SecondsLine(const TAlarmData& alarm, int seconds) {
    return QStringLiteral("%1 秒后%2。").arg(seconds).arg(ActionText(alarm.Action));
}

TPowerCountdownForm* TPowerCountdownForm::Open(const TAlarmData& alarm, int seconds, Answer answer,
                                               platform::BoxKeyGuard::Clock clock) {
    auto* form = new TPowerCountdownForm(alarm, seconds, std::move(answer));
    const int cascade = OpenCount() * CascadeStep;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        form->move(screen->availableGeometry().center() - form->rect().center() +
                   QPoint(cascade, cascade));
    }
    // Over a modal dialog (the editor, the options, a reminder) it would be out of reach until
    // that closes: it becomes modal itself then, in front of the dialog, so that it can be
    // answered. Otherwise it blocks nothing, other countdowns included.
    if (QApplication::activeModalWidget() != nullptr) {
        form->setWindowModality(Qt::ApplicationModal);
    }
    // It comes up unasked, perhaps while the user types elsewhere.
    new platform::BoxKeyGuard(form, std::move(clock));
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

TPowerCountdownForm::TPowerCountdownForm(const TAlarmData& alarm, int seconds, Answer answer)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint),
      FAlarm(alarm),
      FSecondsLeft(std::max(seconds, 1)),
      FAnswer(std::move(answer)) {
    TFormBuilder form(this, QStringLiteral("PowerCountdownForm"), DesignedSize);
    setWindowTitle(ApplicationTitle());
    setWindowIcon(TSkinCtrlModule::ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    lblAction = form.Label("lblAction", ActionLine(alarm), {20, 18});
    lblSecondsLeft = form.Label("lblSecondsLeft", {}, {20, 46});
    QFont emphasis = lblSecondsLeft->font();
    emphasis.setBold(true);
    lblSecondsLeft->setFont(emphasis);
    ShowSecondsLeft();
    btnRunNow = form.Button("btnRunNow", QStringLiteral("立即执行"), {95, 84, 75, 25});
    btnCancel = form.Button("btnCancel", QStringLiteral("取消"), {190, 84, 75, 25});
    // Enter answers 取消 unless the focus is moved: the safe answer for a key typed blind.
    TFormBuilder::UseDialogKeys(this, btnCancel);
    btnCancel->setFocus();
    // A long date or time text widens the window rather than cutting the line.
    const int needed = std::max(lblAction->width(), lblSecondsLeft->width()) + SideMargins;
    if (needed > width()) {
        const int grown = needed - width();
        setFixedWidth(needed);
        btnRunNow->move(btnRunNow->x() + grown / 2, btnRunNow->y());
        btnCancel->move(btnCancel->x() + grown / 2, btnCancel->y());
    }

    tmrCountdown = new QTimer(this);
    tmrCountdown->setObjectName(QStringLiteral("tmrCountdown"));
    tmrCountdown->setInterval(1000);
    connect(tmrCountdown, &QTimer::timeout, this, &TPowerCountdownForm::Tick);
    tmrCountdown->start();
    connect(btnRunNow, &QPushButton::clicked, this, [this] { Answered(true); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Answered(false); });
    // Escape and the title bar's close button.
    connect(this, &QDialog::rejected, this, [this] { Answered(false); });
}

void TPowerCountdownForm::Tick() {
    if (!FAnswer) {
        return;
    }
    FSecondsLeft = std::max(FSecondsLeft - 1, 0);
    if (FSecondsLeft > 0) {
        ShowSecondsLeft();
        return;
    }
    Answered(true);
}

void TPowerCountdownForm::ShowSecondsLeft() {
    lblSecondsLeft->setText(SecondsLine(FAlarm, FSecondsLeft));
    lblSecondsLeft->adjustSize();
}

void TPowerCountdownForm::Answered(bool carryOut) {
    // Once only: the rejection that closing sends after a button press answers nothing.
    const Answer answer = std::exchange(FAnswer, nullptr);
    if (!answer) {
        return;
    }
    tmrCountdown->stop();
    close();  // deleted later (WA_DeleteOnClose), after this handler is done
    answer(carryOut);
}
