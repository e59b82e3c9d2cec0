/*
 * Gives a QLabel link behaviour: an underlined font and the hand cursor. Entering and leaving the
 * label toggle a blue style sheet, and a left-button release inside it opens the stored address.
 */
#include "app/LinkLabel.h"

#include <QMouseEvent>

#include "lum/Lumbase.h"

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::Open() const {
    if (!FAddress.isEmpty()) {
        lum::ShellOpen(FAddress, QString(), QString());
    }
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
    SetHovered(true);
    QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event) {
    SetHovered(false);
    QLabel::leaveEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the label counts, so a press dragged off it opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Open();
    }
    QLabel::mouseReleaseEvent(event);
}

void TLinkLabel::SetHovered(bool hovered) {
    setStyleSheet(hovered ? QStringLiteral("color: #0000ff;") : QString());
}
