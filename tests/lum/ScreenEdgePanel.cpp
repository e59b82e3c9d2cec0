/*
 * Puts a raw X11 window of dock type along one edge of the primary screen and gives it strut
 * properties, so the window manager reserves that strip. The free area is worked out beforehand
 * from the screen geometry. WaitUntilReserved polls Qt's available geometry until it equals that
 * area. The destructor destroys the window and waits until the available geometry is the full
 * screen again, so one panel's effect has ended before the next begins.
 */
#include "ScreenEdgePanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// Xlib last: its macros would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace lumtest {
namespace {

// Null when Qt is not on X11. The constructor then leaves window_ at 0, and WaitUntilReserved
// returns false.
Display* QtDisplay() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

}  // namespace

ScreenEdgePanel::ScreenEdgePanel(Edge edge, int thickness) {
    Display* display = QtDisplay();
    if (display == nullptr) {
        return;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect strip;
    // left, right, top, bottom, then the start and end of each strip along its edge
    long strut[12] = {};
    switch (edge) {
        case Edge::Bottom:
            // For a 1920 x 1080 screen and thickness 40, the strip runs from y 1040 to 1079 across
            // the full width. The free area is 1920 x 1040, and the strut reserves 40 at the
            // bottom from x 0 to 1919.
            strip =
                QRect(screen.left(), screen.bottom() - thickness + 1, screen.width(), thickness);
            free_ = screen.adjusted(0, 0, 0, -thickness);
            strut[3] = thickness;
            strut[10] = strip.left();
            strut[11] = strip.right();
            break;
        case Edge::Right:
            strip = QRect(screen.right() - thickness + 1, screen.top(), thickness, screen.height());
            free_ = screen.adjusted(0, 0, -thickness, 0);
            strut[1] = thickness;
            strut[6] = strip.top();
            strut[7] = strip.bottom();
            break;
        case Edge::Top:
            strip = QRect(screen.left(), screen.top(), screen.width(), thickness);
            free_ = screen.adjusted(0, thickness, 0, 0);
            strut[2] = thickness;
            strut[8] = strip.left();
            strut[9] = strip.right();
            break;
        case Edge::Left:
            strip = QRect(screen.left(), screen.top(), thickness, screen.height());
            free_ = screen.adjusted(thickness, 0, 0, 0);
            strut[0] = thickness;
            strut[4] = strip.top();
            strut[5] = strip.bottom();
            break;
    }
    const Window root = DefaultRootWindow(display);
    const Window window =
        XCreateSimpleWindow(display, root, strip.x(), strip.y(), unsigned(strip.width()),
                            unsigned(strip.height()), 0, 0, 0x404040);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut),
                    12);
    // The older _NET_WM_STRUT takes only the first four values, for window managers that do not
    // read the partial form.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
    XMapWindow(display, window);
    // Flushed so the requests reach the X server now rather than at Qt's next flush.
    XFlush(display);
    window_ = window;
}

ScreenEdgePanel::~ScreenEdgePanel() {
    if (Display* display = QtDisplay(); display != nullptr && window_ != 0) {
        XDestroyWindow(display, window_);
        XFlush(display);
        // Gone from the work area before the next panel (or test) starts.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The result is ignored; a strip that never leaves the work area makes the next
        // WaitUntilReserved time out instead.
        static_cast<void>(QTest::qWaitFor(
            [&] { return QGuiApplication::primaryScreen()->availableGeometry() == screen; }, 5000));
    }
}

// Needs the exact rectangle, so a window manager that reserves more or less than free_ makes this
// time out.
bool ScreenEdgePanel::WaitUntilReserved() const {
    return window_ != 0 &&
           QTest::qWaitFor(
               [&] { return QGuiApplication::primaryScreen()->availableGeometry() == free_; },
               5000);
}

}  // namespace lumtest
