#pragma once

// A panel as a desktop has one: a dock window along one edge of the primary screen that
// reserves its strip (_NET_WM_STRUT_PARTIAL). The window manager then takes the strip out of
// the work area, which Qt reports as the screen's available area. X11 only.

#include <QRect>

namespace lumtest {

class ScreenEdgePanel final {
public:
    enum class Edge { Bottom, Right, Top, Left };

    ScreenEdgePanel(Edge edge, int thickness);
    ~ScreenEdgePanel();
    ScreenEdgePanel(const ScreenEdgePanel&) = delete;
    ScreenEdgePanel& operator=(const ScreenEdgePanel&) = delete;

    // The screen without the panel's strip.
    QRect FreeArea() const { return free_; }
    // Waits until Qt reports the free area as available; false after 5 s.
    bool WaitUntilReserved() const;

private:
    unsigned long window_ = 0;
    QRect free_;
};

}  // namespace lumtest
