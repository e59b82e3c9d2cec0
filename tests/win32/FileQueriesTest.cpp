/*
 * Tests the file query helpers on files made in a temporary folder. FileSize looks up a name or
 * mask and gives the size of the first match; LoadFileToBuffer fills a caller's array and returns
 * the bytes read, 0 for a missing file, -1 for one it can not open, and throws for pipes and
 * devices; AppendFileList adds the matches of a mask, filtered by attributes. Handle counts taken
 * before and after calls show that nothing stays open.
 */
#include "platform/win32/FileQueries.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/ScopedHandle.h"
#include "support/HandleLeaks.h"
#include "support/TempFolder.h"

namespace {

using namespace platform::win32;
using win32test::TempFolder;

TEST(FileSizeTest, MissingIsMinusOneEmptyIsZero) {
    const TempFolder folder;
    const std::wstring empty = folder.WriteFile(L"empty.bin", "");
    const std::wstring four = folder.WriteFile(L"four.bin", "abcd");

    EXPECT_EQ(FileSize(folder / L"missing.bin"), -1);
    EXPECT_EQ(FileSize(folder / L"missing\\deeper.bin"), -1);
    EXPECT_EQ(FileSize(empty), 0);
    EXPECT_EQ(FileSize(four), 4);
    // Of the two files only four.bin starts with f, so the mask gives 4.
    EXPECT_EQ(FileSize(folder / L"f*.bin"), 4) << "the first match of a mask";
}

TEST(FileSizeTest, ClosesItsSearch) {
    const TempFolder folder;
    const std::wstring four = folder.WriteFile(L"four.bin", "abcd");
    // This first call runs before the count, so anything it opens once and keeps is already
    // counted in before.
    FileSize(four);
    const std::size_t before = win32test::OpenHandleCount();

    // A mask keeps the folder open during the search; a plain name may not.
    FileSize(folder / L"*.bin");
    FileSize(four);
    FileSize(folder / L"missing.bin");

    EXPECT_EQ(win32test::OpenHandleCount(), before);
}

TEST(FileSizeTest, SizesBeyondFourGigabytesKeepTheirHighPart) {
    const TempFolder folder;
    const std::wstring path = folder / L"large.bin";
    // 5 GiB plus 3 is 5368709123 bytes: high 32-bit part 1, low part 1073741827, so a size built
    // from the low part alone would be wrong.
    constexpr long long Size = (5LL << 30) + 3;
    {
        // Extended without writing anything: quick, and sparse on the file systems Wine uses.
        const ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER end{};
        end.QuadPart = Size;
        ASSERT_TRUE(::SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(::SetEndOfFile(file.Get()));
    }
    // The block above has closed the file before its size is read.
    EXPECT_EQ(FileSize(path), Size);
}

class LoadFileToBufferTest : public ::testing::Test {
protected:
    TempFolder folder_;
    // Members are built in declaration order, so folder_ exists before four_ writes into it; the
    // explicit length keeps the zero byte.
    std::wstring four_ = folder_.WriteFile(L"four.bin", std::string("ab\0d", 4));
};

TEST_F(LoadFileToBufferTest, ReadsNoMoreThanTheFileHoldsIntoAnArrayOfTheAskedSize) {
    std::unique_ptr<char[]> buffer;

    // Asked for 10 while the file holds 4, so 4 bytes are read and returned.
    EXPECT_EQ(LoadFileToBuffer(four_, buffer, 10), 4);

    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::memcmp(buffer.get(), "ab\0d", 4), 0);
}

TEST_F(LoadFileToBufferTest, ReadsOnlyTheAskedSize) {
    std::unique_ptr<char[]> buffer;

    EXPECT_EQ(LoadFileToBuffer(four_, buffer, 2), 2);

    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::memcmp(buffer.get(), "ab", 2), 0);
}

TEST_F(LoadFileToBufferTest, NegativeSizeReadsTheWholeFile) {
    const std::string content(70000, 'x');
    const std::wstring large = folder_.WriteFile(L"large.bin", content);
    std::unique_ptr<char[]> buffer;

    // -1 takes the size from the file itself: 4 bytes here, 70000 below.
    EXPECT_EQ(LoadFileToBuffer(four_, buffer, -1), 4);
    EXPECT_EQ(std::memcmp(buffer.get(), "ab\0d", 4), 0);

    EXPECT_EQ(LoadFileToBuffer(large, buffer, -1), 70000);
    EXPECT_EQ(std::string(buffer.get(), 70000), content);
}

TEST_F(LoadFileToBufferTest, MissingFileReturnsZeroAndLeavesTheBufferAlone) {
    auto buffer = std::make_unique<char[]>(3);
    std::memcpy(buffer.get(), "old", 3);
    const char* const before = buffer.get();

    EXPECT_EQ(LoadFileToBuffer(folder_ / L"missing.bin", buffer, 10), 0);
    EXPECT_EQ(LoadFileToBuffer(folder_ / L"missing.bin", buffer, -1), 0);
    // A folder path gives 0, the same as a missing file.
    EXPECT_EQ(LoadFileToBuffer(folder_.Path(), buffer, -1), 0) << "a folder is not a file";

    // A failed lookup neither replaces nor fills the caller's array.
    EXPECT_EQ(buffer.get(), before);
    EXPECT_EQ(std::memcmp(buffer.get(), "old", 3), 0);
}

TEST_F(LoadFileToBufferTest, ClosesTheFile) {
    std::unique_ptr<char[]> buffer;
    // Runs once before the count, as in the FileSize test, so the count reflects only the second
    // call.
    LoadFileToBuffer(four_, buffer, -1);
    const std::size_t before = win32test::OpenHandleCount();

    LoadFileToBuffer(four_, buffer, -1);

    EXPECT_EQ(win32test::OpenHandleCount(), before);
    // Nothing holds the file any more: an exclusive open succeeds.
    const ScopedHandle exclusive(::CreateFileW(four_.c_str(), GENERIC_READ, 0, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(exclusive);
}

TEST_F(LoadFileToBufferTest, FileThatCanNotBeOpenedStillGetsItsArray) {
    // Held open by someone who shares nothing.
    const ScopedHandle holder(::CreateFileW(four_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    std::unique_ptr<char[]> buffer;

    // The exclusive holder makes the open fail with -1, yet the array of the asked size is
    // allocated first.
    EXPECT_EQ(LoadFileToBuffer(four_, buffer, 8), -1);

    EXPECT_NE(buffer, nullptr);
}

TEST_F(LoadFileToBufferTest, SharesTheFileWithWritersButNotWithReaders) {
    // Seen from the other side: the load opens the file while a writer holds it, and not
    // while a reader does.
    const ScopedHandle writer(::CreateFileW(four_.c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer);
    std::unique_ptr<char[]> buffer;
    EXPECT_EQ(LoadFileToBuffer(four_, buffer, -1), 4);

    const ScopedHandle reader(::CreateFileW(four_.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reader);
    // The reader shares everything, so the failure comes from the load's own share mode, which
    // leaves out read sharing.
    EXPECT_EQ(LoadFileToBuffer(four_, buffer, -1), -1);
}

// Reading a pipe waits for its writer and reading the console for a key: neither is read.
TEST_F(LoadFileToBufferTest, APipeOrADeviceIsAnErrorNamingIt) {
    // One outbound instance with no client attached, so a read from it would wait.
    const std::wstring pipeName = L"\\\\.\\pipe\\chengchuan-load-test";
    const ScopedHandle pipe(::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND,
                                               PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr));
    ASSERT_TRUE(pipe);
    // NUL is a device rather than a disk file.
    for (const std::wstring& name : {pipeName, std::wstring(L"NUL")}) {
        std::unique_ptr<char[]> buffer;
        try {
            LoadFileToBuffer(name, buffer, 8);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "no error for " << ToCodePage(name, CP_UTF8);
        } catch (const NotADiskFileError& error) {
            EXPECT_EQ(error.FileName(), name);
            // The message carries the name converted to UTF-8.
            EXPECT_NE(std::string(error.what()).find(ToCodePage(name, CP_UTF8)), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(buffer, nullptr) << "nothing is allocated";
    }
}

// A folder with an ordinary file of each of two kinds, a hidden file and a subfolder.
class FileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.WriteFile(L"a.txt", "a");
        folder_.WriteFile(L"b.log", "b");
        const std::wstring hidden = folder_.WriteFile(L"h.txt", "h");
        ASSERT_TRUE(::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
        // Confirms the attribute was set, since the listing cases rely on it.
        ASSERT_NE(::GetFileAttributesW(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
        folder_.MakeFolder(L"sub");
    }

    std::vector<std::wstring> Listed(const std::wstring& mask, unsigned int attributes) const {
        std::vector<std::wstring> list;
        AppendFileList(list, mask, attributes);
        std::sort(list.begin(), list.end());  // the file system's order is its own
        return list;
    }

    // Builds the full path that a listing returns for an entry of this folder.
    std::wstring In(const wchar_t* name) const { return folder_ / name; }

    TempFolder folder_;
};

TEST_F(FileListTest, OrdinaryFilesAlwaysMatchTheRestOnlyByAttribute) {
    const std::wstring all = folder_ / L"*";
    const std::wstring texts = folder_ / L"*.txt";

    // With attributes 0 only ordinary visible files match; each bit added lets entries with that
    // attribute in as well.
    EXPECT_EQ(Listed(texts, 0), (std::vector{In(L"a.txt")}));
    EXPECT_EQ(Listed(texts, FILE_ATTRIBUTE_HIDDEN), (std::vector{In(L"a.txt"), In(L"h.txt")}));
    EXPECT_EQ(Listed(all, 0), (std::vector{In(L"a.txt"), In(L"b.log")}));
    // The directory bit lets in sub and the dot entries, while h.txt still needs the hidden bit.
    EXPECT_EQ(Listed(all, FILE_ATTRIBUTE_DIRECTORY),
              (std::vector{In(L"."), In(L".."), In(L"a.txt"), In(L"b.log"), In(L"sub")}));
    EXPECT_EQ(
        Listed(all, AnyFileAttributes),
        (std::vector{In(L"."), In(L".."), In(L"a.txt"), In(L"b.log"), In(L"h.txt"), In(L"sub")}));
    EXPECT_EQ(Listed(folder_ / L"*.none", AnyFileAttributes), std::vector<std::wstring>{});
}

TEST_F(FileListTest, AppendsWithoutClearing) {
    std::vector<std::wstring> list{L"kept"};

    AppendFileList(list, folder_ / L"a.*", 0);

    // The earlier entry stays first and the match is added after it.
    EXPECT_EQ(list, (std::vector<std::wstring>{L"kept", In(L"a.txt")}));
}

TEST_F(FileListTest, AMaskWithoutFolderGivesBareNames) {
    wchar_t previous[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder_.Path().c_str()));

    const std::vector<std::wstring> list = Listed(L"*.txt", 0);

    ::SetCurrentDirectoryW(previous);
    // With no folder in the mask there is no folder to put before the names.
    EXPECT_EQ(list, (std::vector<std::wstring>{L"a.txt"}));
}

}  // namespace
