/*
 * Checks ProcessIdByExeName against this very test process. The process must be found by its exact
 * executable file name. A name that differs in case, a full path or a shortened name must give
 * zero, and lookups must not leave handles open.
 */
#include "platform/win32/ProcessList.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <string>

#include "platform/win32/AppPath.h"
#include "support/HandleLeaks.h"

namespace {

using namespace platform::win32;

// Strips the folder prefix from the full path, for example "C:\T\" from "C:\T\x.exe", leaving
// "x.exe".
std::wstring OwnExeName() {
    return ExecutablePath().substr(AppFolder().size());
}

TEST(ProcessListTest, FindsThisProcessByItsExeName) {
    EXPECT_EQ(ProcessIdByExeName(OwnExeName()), ::GetCurrentProcessId());
}

TEST(ProcessListTest, ComparesTheWholeNameWithLetterCase) {
    std::wstring upper = OwnExeName();
    for (wchar_t& c : upper) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    ASSERT_NE(upper, OwnExeName()) << "the test's own name has lower-case letters";

    EXPECT_EQ(ProcessIdByExeName(upper), 0u);
    EXPECT_EQ(ProcessIdByExeName(ExecutablePath()), 0u) << "a full path is not a file name";
    EXPECT_EQ(ProcessIdByExeName(OwnExeName().substr(1)), 0u);
}

TEST(ProcessListTest, ClosesItsSnapshot) {
    // The first call opens anything created once per process, so only later calls are counted.
    ProcessIdByExeName(OwnExeName());
    const std::size_t before = win32test::OpenHandleCount();

    ProcessIdByExeName(OwnExeName());
    ProcessIdByExeName(L"no-such-process-4f1c.exe");

    EXPECT_EQ(win32test::OpenHandleCount(), before);
}

TEST(ProcessListTest, ZeroWhenNoProcessHasTheName) {
    EXPECT_EQ(ProcessIdByExeName(L"no-such-process-4f1c.exe"), 0u);
    EXPECT_EQ(ProcessIdByExeName(L""), 0u);
}

}  // namespace
