/*
 * Tests the Dll holder: a missing library leaves it empty with null lookups, ProcAddress finds
 * only exported names, and the library stays loaded while the holder lives.
 */
#include "platform/win32/Dll.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "support/BesideTests.h"

namespace {

using platform::win32::Dll;

TEST(DllTest, AMissingLibraryGivesAnEmptyHolder) {
    const Dll library(L"no-such-library-4f1c.dll");

    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.Handle(), nullptr);
    EXPECT_EQ(library.ProcAddress("DllRegisterServer"), nullptr);
}

TEST(DllTest, FindsExportedEntriesOnly) {
    const Dll library(win32test::BesideTests(L"com_server_probe.dll"));

    ASSERT_TRUE(library.IsLoaded());
    EXPECT_NE(library.ProcAddress("DllRegisterServer"), nullptr);
    EXPECT_EQ(library.ProcAddress("NoSuchEntry"), nullptr);
    EXPECT_EQ(library.ProcAddress(""), nullptr);
}

TEST(DllTest, HoldsTheLibraryForItsLifetime) {
    const std::wstring file = win32test::BesideTests(L"no_entries_probe.dll");
    // The file must not be loaded beforehand, or the final check could not show the unload.
    ASSERT_EQ(::GetModuleHandleW(file.c_str()), nullptr);
    {
        const Dll library(file);
        ASSERT_TRUE(library.IsLoaded());
        EXPECT_EQ(::GetModuleHandleW(file.c_str()), library.Handle());
    }
    // Leaving the scope destroys the holder and unloads the library.
    EXPECT_EQ(::GetModuleHandleW(file.c_str()), nullptr);
}

}  // namespace
