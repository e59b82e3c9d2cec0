/*
 * Checks that the lum key-synthesis calls send keys through the X server to the focused window,
 * and that each reports how many events it sent. SystemKeys shows a KeyRecorder and waits until it
 * is active, so synthesized keys land in its Strokes list. Each test compares the count returned
 * by VKeyCombo, VKeyPress, VKeyDown or VKeyUp with the strokes that arrive. It waits with
 * QTRY_COMPARE because delivery through the server is asynchronous. IsKeyDown is checked against a
 * held Shift.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "DisplayTestSupport.h"
#include "KeyRecorder.h"
#include "lum/LumWindow.h"

namespace {

using lumtest::KeyRecorder;

// Synthetic keys through the X server: they reach the window with the focus, a window of the
// test's own.
class SystemKeys : public ::testing::Test {
protected:
    void SetUp() override {
        if (!lumtest::OnX11()) {
            GTEST_SKIP() << "no X display";
        }
        window.setGeometry(100, 100, 200, 100);
        window.show();
        window.activateWindow();
        // Without an active window the synthetic keys would go elsewhere and Strokes would stay
        // empty, so setup stops the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    KeyRecorder window;
};

TEST_F(SystemKeys, ComboArrivesInOrderWithControlHeld) {
    // Four events are counted: Control down, C down, C up, Control up.
    EXPECT_EQ(lum::VKeyCombo(lum::vk::Control, 'C'), 4);
    QTRY_COMPARE(window.Strokes.size(), 4u);
    const auto& s = window.Strokes;
    EXPECT_EQ(s[0].Type, QEvent::KeyPress);
    EXPECT_EQ(s[0].Key, Qt::Key_Control);
    EXPECT_EQ(s[1].Type, QEvent::KeyPress);
    EXPECT_EQ(s[1].Key, Qt::Key_C);
    EXPECT_TRUE(s[1].Modifiers & Qt::ControlModifier);
    EXPECT_EQ(s[2].Type, QEvent::KeyRelease);
    EXPECT_EQ(s[2].Key, Qt::Key_C);
    EXPECT_EQ(s[3].Type, QEvent::KeyRelease);
    EXPECT_EQ(s[3].Key, Qt::Key_Control);
}

TEST_F(SystemKeys, PressTypesTheLetter) {
    // A press counts as two events, down and up; the text is lower case because no Shift is held.
    EXPECT_EQ(lum::VKeyPress('A'), 2);
    QTRY_COMPARE(window.Strokes.size(), 2u);
    EXPECT_EQ(window.Strokes[0].Key, Qt::Key_A);
    EXPECT_EQ(window.Strokes[0].Text, "a");
    EXPECT_EQ(window.Strokes[1].Type, QEvent::KeyRelease);
}

TEST_F(SystemKeys, IsKeyDownFollowsTheSynthesizedKey) {
    EXPECT_FALSE(lum::IsKeyDown(lum::vk::Shift));
    // The key stays down until VKeyUp, which the test sends before it ends so no Shift is left
    // held for later tests.
    EXPECT_EQ(lum::VKeyDown(lum::vk::Shift), 1);
    EXPECT_TRUE(lum::IsKeyDown(lum::vk::Shift));
    EXPECT_TRUE(lum::IsKeyDown(0xA0));   // left Shift
    EXPECT_FALSE(lum::IsKeyDown(0xA1));  // right Shift
    EXPECT_EQ(lum::VKeyUp(lum::vk::Shift), 1);
    EXPECT_FALSE(lum::IsKeyDown(lum::vk::Shift));
    EXPECT_FALSE(lum::IsKeyDown(lum::vk::LButton));
}

TEST_F(SystemKeys, KeysWithoutACounterpartAreRefused) {
    // None of these three codes is expected to send anything, so each call returns zero.
    for (const unsigned short key : {0x00, 0x07, 0xFF}) {
        EXPECT_EQ(lum::VKeyDown(key), 0) << key;
        EXPECT_EQ(lum::VKeyUp(key), 0) << key;
    }
    EXPECT_EQ(lum::VKeyPress(0xFF), 0);
    EXPECT_EQ(lum::VKeyCombo(0xFF, 'A'), 2);  // only A went through
    // Waiting for exactly two strokes also shows that none of the refused calls produced a stray
    // event.
    QTRY_COMPARE(window.Strokes.size(), 2u);
}

}  // namespace
