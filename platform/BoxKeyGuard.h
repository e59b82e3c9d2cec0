#pragma once

// Keeps typing meant for another program away from a box that pops up unasked: key presses
// during the box's first second do nothing, and for a second after it closes no key reaches
// the window that gets the focus back. A space typed as the box appears can then neither
// dismiss it unread nor, once it has closed, press a button of the main window.

#include <QObject>
#include <functional>

class QWidget;

namespace platform {

class BoxKeyGuard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoxKeyGuard)

public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;
    static constexpr qint64 QuietMSecs = 1000;

    // Guards `box` from when it shows; a child of the application, it deletes itself once the
    // quiet time after the box's close is over. The system's monotonic clock when `clock` is
    // unset.
    explicit BoxKeyGuard(QWidget* box, Clock clock = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Quiet();
    void Closed();

    QWidget* FBox;
    Clock FClock;
    qint64 FShownAt = -1;
    qint64 FClosedAt = -1;
};

}  // namespace platform
