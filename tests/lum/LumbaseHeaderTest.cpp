// Code written against the library includes lum/Lumbase.h alone and reaches a free function of
// every part of the unit: boxes and system actions, the program folder, the text helpers, the
// screen helpers, the window and file helpers, the connectivity test and the popup gate.

#include <gtest/gtest.h>

#include "FakeBackend.h"
#include "lum/Lumbase.h"

namespace {

TEST(LumbaseHeader, ReachesAFunctionOfEveryPart) {
    // Message boxes and system actions, answered by a stand-in for the system.
    testsupport::ScopedFakeBackend system;
    system->Answers = {true};
    EXPECT_TRUE(lum::AskBox("问题", "询问"));
    // The program folder.
    EXPECT_FALSE(lum::GetAppPath().isEmpty());
    // Text helpers.
    EXPECT_EQ(lum::CharToHex('\x3c'), "3C");
    // Screen helpers.
    EXPECT_DOUBLE_EQ(lum::MmToPixel(96, 25.4), 96);
    // Window and file helpers.
    EXPECT_EQ(lum::GetFileSize(lum::GetAppPath() + "no such file"), -1);
    // The connectivity test: nothing listens on port 1 of this machine.
    EXPECT_FALSE(lum::CheckNetPass("http://127.0.0.1:1/"));
    // The popup gate (its file lies beside the test program): shut for the rest of the day.
    lum::PopupAdForm();
    EXPECT_FALSE(lum::PopupAdForm());
}

}  // namespace
