// The popups' place above a taskbar, under a real window manager (openbox) that frames
// windows: a panel on one edge of the screen reserves its strip, the window manager takes it
// out of the work area, and the popup's whole window, frame included, sits in the corner of
// what is left.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "DisplayTestSupport.h"
#include "ScreenEdgePanel.h"
#include "lum/LumPopupForm.h"

using lumtest::ScreenEdgePanel;

namespace {

class UnderAWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        if (!lumtest::OnX11()) {
            GTEST_SKIP() << "no X display";
        }
    }
};

TEST_F(UnderAWindowManager, ThePopupsFrameSitsInTheCornerBesideThePanelWhereverItIs) {
    const struct {
        const char* Name;
        ScreenEdgePanel::Edge Edge;
        int Thickness;
    } panels[] = {
        {"bottom", ScreenEdgePanel::Edge::Bottom, 40},
        {"right", ScreenEdgePanel::Edge::Right, 60},
        {"top", ScreenEdgePanel::Edge::Top, 30},
        {"left", ScreenEdgePanel::Edge::Left, 48},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.Name);
        const ScreenEdgePanel taskbar(panel.Edge, panel.Thickness);
        ASSERT_TRUE(taskbar.WaitUntilReserved());
        const QRect area = taskbar.FreeArea();

        TLumPopupMsgForm popup;
        popup.FormWidth = 300;
        popup.FormHeight = 150;
        popup.Execute();
        ASSERT_EQ(popup.PopupCount(), 1);
        QWidget* form = popup.Popup(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // The window manager frames it: the whole window is FormWidth x FormHeight.
        QTRY_COMPARE(form->frameGeometry().size(), QSize(300, 150));
        EXPECT_LT(form->size().height(), 150) << "no frame drawn: not under a window manager";
        EXPECT_EQ(form->frameGeometry().right(), area.right());
        EXPECT_EQ(form->frameGeometry().bottom(), area.bottom());
        EXPECT_TRUE(area.contains(form->frameGeometry()));
    }
}

TEST_F(UnderAWindowManager, WithoutATaskbarTheFormIsDestroyedAndNothingShows) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(),
              QGuiApplication::primaryScreen()->geometry());
    TLumPopupForm popup;
    QPointer<QWidget> built;
    popup.OnPopupForm = [&](QObject*, QWidget*& UserForm) {
        UserForm = new QWidget;
        built = UserForm;
    };
    popup.Execute();
    EXPECT_EQ(popup.PopupCount(), 0);
    EXPECT_TRUE(built.isNull());
}

}  // namespace
