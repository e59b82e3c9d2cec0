#include "platform/BoxKeyGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

qint64 SteadyMSecs() {
    static QElapsedTimer clock;
    if (!clock.isValid()) {
        clock.start();
    }
    return clock.elapsed();
}

bool IsKeyEvent(const QEvent* event) {
    const QEvent::Type type = event->type();
    // The override comes before a shortcut is tried: eating it keeps shortcuts quiet too.
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride;
}

}  // namespace

BoxKeyGuard::BoxKeyGuard(QWidget* box, Clock clock)
    : QObject(QCoreApplication::instance()),
      FBox(box),
      FClock(clock ? std::move(clock) : Clock(SteadyMSecs)) {
    // Every key event of the application passes here, whichever window it is meant for.
    QCoreApplication::instance()->installEventFilter(this);
    if (box->isVisible()) {
        FShownAt = FClock();
    }
    connect(box, &QObject::destroyed, this, [this] {
        FBox = nullptr;
        Closed();
    });
}

void BoxKeyGuard::Closed() {
    if (FClosedAt >= 0) {
        return;
    }
    FClosedAt = FClock();
    // Gone once the quiet time is over, even if no key comes to tell it.
    QTimer::singleShot(int(QuietMSecs) + 100, this, &QObject::deleteLater);
}

bool BoxKeyGuard::Quiet() {
    const qint64 now = FClock();
    if (FClosedAt >= 0) {
        if (now - FClosedAt < QuietMSecs) {
            return true;
        }
        deleteLater();
        return false;
    }
    return FShownAt >= 0 && now - FShownAt < QuietMSecs;
}

bool BoxKeyGuard::eventFilter(QObject* watched, QEvent* event) {
    if (FBox != nullptr && watched == FBox) {
        if (event->type() == QEvent::Show && FShownAt < 0) {
            FShownAt = FClock();
        } else if (event->type() == QEvent::Hide) {
            Closed();
        }
    }
    return IsKeyEvent(event) && Quiet();
}

}  // namespace platform
