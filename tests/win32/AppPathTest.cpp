/*
 * Checks the application path helpers against the running test executable and a temporary folder.
 * AppFolder is compared with ExecutablePath, FolderOf is fed fixed path strings,
 * IsInsideProgramFiles is fed paths built from the ProgramFiles environment variable, and
 * FolderAcceptsNewFiles is run on a writable and a missing folder.
 */
#include "platform/win32/AppPath.h"

#include "support/TempFolder.h"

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
    // rfind with a start of 0 can match only at position 0, so this is a prefix test.
    ASSERT_EQ(executable.rfind(folder, 0), 0u) << "the folder is a prefix of the executable";
    const std::wstring fileName = executable.substr(folder.size());
    // No backslash in the rest means the folder is the executable's own folder, not an ancestor of
    // it.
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
    // A name without any backslash has no folder part and gives an empty string.
    EXPECT_EQ(FolderOf(L"Timer.exe"), L"");
}

TEST(AppPathTest, ProgramFilesFoldersAreRecognisedWhateverTheirCase) {
    wchar_t programFiles[MAX_PATH] = {};
    ASSERT_GT(::GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH), 0u);
    const std::wstring root = programFiles;
    const struct {
        std::wstring Folder;
        bool Inside;
    } cases[] = {
        {root, true},
        {root + L"\\澄川定时器", true},
        {root + L"\\澄川定时器\\", true},
        {L"c:\\PROGRAM FILES\\澄川定时器", _wcsicmp(root.c_str(), L"C:\\Program Files") == 0},
        {root + L"X\\澄川定时器", false},
        {L"C:\\Tools\\澄川定时器", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInsideProgramFiles(c.Folder), c.Inside) << "case " << (&c - cases);
    }
}

TEST(AppPathTest, AWritableFolderAcceptsFilesAndKeepsNoProbe) {
    const win32test::TempFolder folder;
    EXPECT_TRUE(FolderAcceptsNewFiles(folder.Path()));
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder / L"*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    int entries = 0;
    do {
        ++entries;  // "." and ".." only
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    // The probe leaves nothing behind: only the two dot entries remain.
    EXPECT_EQ(entries, 2);

    EXPECT_FALSE(FolderAcceptsNewFiles(folder / L"missing"));
}

}  // namespace
