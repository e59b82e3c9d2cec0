#pragma once

// A label that opens an address through the shell when clicked: underlined, with the hand
// cursor, blue while the pointer is over it.

#include <QLabel>

class TLinkLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLinkLabel)

public:
    explicit TLinkLabel(QWidget* parent = nullptr);

    QString Address() const { return FAddress; }
    void SetAddress(const QString& address) { FAddress = address; }
    // Opens the address, when there is one.
    void Open() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetHovered(bool hovered);

    QString FAddress;
};
