#pragma once

// Windows of one colour at a place of the test's choosing, and whether the test runs on a
// real (virtual) X display rather than offscreen.

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace lumtest {

inline bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class ColourWindow final : public QWidget {
public:
    ColourWindow(const QColor& colour, const QRect& geometry, QWidget* parent = nullptr)
        : QWidget(parent) {
        if (parent == nullptr) {
            setWindowFlag(Qt::FramelessWindowHint);  // no frame: the frame is the geometry
        }
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        setAutoFillBackground(true);
        setGeometry(geometry);
    }
};

}  // namespace lumtest
