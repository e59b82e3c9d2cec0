// The popups' place above a taskbar: on the virtual X server the work area that a panel
// leaves free (the root window's _NET_WORKAREA) is what Qt reports as the available area.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "DisplayTestSupport.h"
#include "lum/LumPopupForm.h"

// Xlib last: its macros would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

class Taskbar : public ::testing::Test {
protected:
    void SetUp() override {
        if (!lumtest::OnX11()) {
            GTEST_SKIP() << "no X display";
        }
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        display_ = x11->display();
        workArea_ = XInternAtom(display_, "_NET_WORKAREA", False);
    }

    void TearDown() override {
        if (display_ != nullptr) {
            XDeleteProperty(display_, DefaultRootWindow(display_), workArea_);
            XFlush(display_);
        }
    }

    // Announces the area that a panel on one edge leaves free, as a desktop does.
    void SetWorkArea(const QRect& area) {
        const long values[] = {area.x(), area.y(), area.width(), area.height()};
        XChangeProperty(display_, DefaultRootWindow(display_), workArea_, XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(values), 4);
        XFlush(display_);
        QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry(), area);
    }

    Display* display_ = nullptr;
    Atom workArea_ = 0;
};

TEST_F(Taskbar, PopupsSitAboveAndBesideThePanelWhereverItIs) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect areas[] = {
        screen.adjusted(0, 0, 0, -40),  // bottom
        screen.adjusted(0, 0, -60, 0),  // right
        screen.adjusted(0, 30, 0, 0),   // top
        screen.adjusted(48, 0, 0, 0),   // left
    };
    for (const QRect& area : areas) {
        SetWorkArea(area);
        TLumPopupMsgForm popup;
        popup.Execute();
        QWidget* form = popup.Popup(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        EXPECT_EQ(form->frameGeometry().right(), area.right());
        EXPECT_EQ(form->frameGeometry().bottom(), area.bottom());
        EXPECT_TRUE(area.contains(form->frameGeometry()));
    }
}

}  // namespace
