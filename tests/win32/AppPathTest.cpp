#include "platform/win32/AppPath.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using namespace platform::win32;

TEST(AppPathTest, IsTheExecutablesFolderWithATrailingBackslash) {
    const std::wstring executable = ExecutablePath();
    const std::wstring folder = AppFolder();

    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    ASSERT_EQ(executable.rfind(folder, 0), 0u) << "the folder is a prefix of the executable";
    const std::wstring fileName = executable.substr(folder.size());
    EXPECT_EQ(fileName.find(L'\\'), std::wstring::npos);
    // A file name appended directly names a real file.
    EXPECT_NE(::GetFileAttributesW((folder + fileName).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(AppPathTest, FolderOfKeepsEverythingUpToTheLastBackslash) {
    EXPECT_EQ(FolderOf(L"C:\\Tools\\Timer.exe"), L"C:\\Tools\\");
    EXPECT_EQ(FolderOf(L"C:\\Program Files\\澄川定时器\\Timer.exe"),
              L"C:\\Program Files\\澄川定时器\\");
    EXPECT_EQ(FolderOf(L"C:\\Timer.exe"), L"C:\\");
    EXPECT_EQ(FolderOf(L"\\\\server\\share\\Timer.exe"), L"\\\\server\\share\\");
    EXPECT_EQ(FolderOf(L"C:\\Tools\\"), L"C:\\Tools\\");
    EXPECT_EQ(FolderOf(L"Timer.exe"), L"");
}

}  // namespace
