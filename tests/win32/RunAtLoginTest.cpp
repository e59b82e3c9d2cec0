/*
 * Tests the run-at-login registry helpers against a redirected HKEY_CURRENT_USER. SetUp recreates
 * an empty test root and overrides the predefined key with it, so every read and write by the
 * helpers lands there. TearDown removes the override before deleting the tree. The tests cover
 * REG_SZ writing, exact comparison, replacement, leaving other values alone, quiet deletion, Run
 * key creation on read, typed errors for non-text values, unexpanded REG_EXPAND_SZ, and the
 * quoting done by RunCommand.
 */
#include "platform/win32/RunAtLogin.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>

namespace {

using namespace platform::win32;

constexpr wchar_t ProgramTitle[] = L"澄川定时器";

// Points HKEY_CURRENT_USER of this process at a fresh, empty test key for the duration of a
// test, so that nothing of the real user's start-at-login entries is read or touched, even
// when the tests run on a real Windows. The Run key starts out missing.
class RunAtLoginTest : public ::testing::Test {
protected:
    static constexpr wchar_t TestRootPath[] = L"Software\\ChengchuanTimerTests\\CurrentUser";

    // The first delete clears leftovers from an aborted earlier run; its result is ignored because
    // the key is usually missing. The override needs the opened handle, so it must come after
    // creation.
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, TestRootPath);
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, TestRootPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &testRoot_, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(::RegOverridePredefKey(HKEY_CURRENT_USER, testRoot_), ERROR_SUCCESS);
    }

    // The override is undone first, so the following RegDeleteTreeW reaches the real
    // HKEY_CURRENT_USER and removes the parent of the test root.
    void TearDown() override {
        ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (testRoot_ != nullptr) {
            ::RegCloseKey(testRoot_);
        }
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ChengchuanTimerTests");
    }

    // Opens under testRoot_ directly, so the check does not depend on the override.
    bool RunKeyExists() const {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(testRoot_, RunKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        ::RegCloseKey(key);
        return true;
    }

    // Stores a value the way another program might have, of any type.
    void StoreRaw(const std::wstring& name, DWORD type, const void* data, DWORD size) const {
        HKEY key = nullptr;
        // Creates the Run key if missing, so a raw value can be stored even before any helper ran.
        ASSERT_EQ(::RegCreateKeyExW(testRoot_, RunKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(
            ::RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
            ERROR_SUCCESS);
        ::RegCloseKey(key);
    }

    // The comparison lum::GetOnBootRun makes: a missing value reads as the empty text.
    static bool StoredCommandIs(const std::wstring& name, const std::wstring& command) {
        // A missing value and an empty command compare equal here. A wrong-typed value raises
        // RunAtLoginError, which propagates from ReadRunAtLogin.
        return ReadRunAtLogin(name).value_or(std::wstring()) == command;
    }

    // RRF_RT_ANY with no data buffer only asks for the type. If the value is missing, the call
    // fails and REG_NONE comes back.
    DWORD StoredType(const std::wstring& name) const {
        DWORD type = REG_NONE;
        ::RegGetValueW(testRoot_, RunKeyPath, name.c_str(), RRF_RT_ANY, &type, nullptr, nullptr);
        return type;
    }

private:
    HKEY testRoot_ = nullptr;
};

TEST_F(RunAtLoginTest, WritesReadsComparesAndDeletesTheProgramsValue) {
    const std::wstring command = LR"("C:\Program Files\澄川定时器\Timer.exe" 1)";

    WriteRunAtLogin(ProgramTitle, command);

    EXPECT_EQ(StoredType(ProgramTitle), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(ReadRunAtLogin(ProgramTitle), command);
    EXPECT_TRUE(StoredCommandIs(ProgramTitle, command));

    DeleteRunAtLogin(ProgramTitle);

    EXPECT_EQ(ReadRunAtLogin(ProgramTitle), std::nullopt);
    EXPECT_FALSE(StoredCommandIs(ProgramTitle, command));
}

TEST_F(RunAtLoginTest, ComparisonIsExactToTheLastCharacter) {
    const std::wstring stored = LR"("C:\Program Files\澄川定时器\Timer.exe" 1)";
    WriteRunAtLogin(ProgramTitle, stored);

    // Each entry differs from the stored command in exactly one respect. The empty text is also
    // unequal, because a value exists.
    for (const std::wstring& differing : std::initializer_list<std::wstring>{
             LR"("C:\program files\澄川定时器\timer.exe" 1)",   // letter case
             LR"(C:\Program Files\澄川定时器\Timer.exe 1)",     // quoting
             LR"("C:\Program Files\澄川定时器\Timer.exe" 1 )",  // trailing blank
             LR"("C:\Program Files\澄川定时器\Timer.exe")",     // argument missing
             std::wstring(),
         }) {
        EXPECT_FALSE(StoredCommandIs(ProgramTitle, differing)) << "compared with: " << differing;
    }
    EXPECT_TRUE(StoredCommandIs(ProgramTitle, stored));
}

TEST_F(RunAtLoginTest, WritingAgainReplacesTheCommand) {
    WriteRunAtLogin(ProgramTitle, L"C:\\Old\\Timer.exe 1");
    WriteRunAtLogin(ProgramTitle, L"C:\\New\\Timer.exe 1");

    EXPECT_EQ(ReadRunAtLogin(ProgramTitle), L"C:\\New\\Timer.exe 1");
}

TEST_F(RunAtLoginTest, ValuesOfOtherProgramsAreLeftAlone) {
    WriteRunAtLogin(L"Other Program", L"C:\\Other\\other.exe");
    WriteRunAtLogin(ProgramTitle, L"C:\\Timer\\Timer.exe 1");

    DeleteRunAtLogin(ProgramTitle);

    EXPECT_EQ(ReadRunAtLogin(L"Other Program"), L"C:\\Other\\other.exe");
}

// The first delete runs with neither the Run key nor the value present. The second runs with the
// key present but the value missing.
TEST_F(RunAtLoginTest, DeletingAMissingValueOrKeyIsNoError) {
    EXPECT_NO_THROW(DeleteRunAtLogin(ProgramTitle));
    EXPECT_TRUE(RunKeyExists()) << "the Run key is created, also to delete";

    WriteRunAtLogin(L"Other Program", L"other.exe");
    EXPECT_NO_THROW(DeleteRunAtLogin(ProgramTitle));
    EXPECT_EQ(ReadRunAtLogin(L"Other Program"), L"other.exe");
}

// What the program does to set its check box on a machine without the Run key.
TEST_F(RunAtLoginTest, ReadingWithoutRunKeyCreatesTheEmptyKeyAndFindsNothing) {
    // Confirms the fixture's precondition that the Run key starts out missing.
    ASSERT_FALSE(RunKeyExists());

    EXPECT_EQ(ReadRunAtLogin(ProgramTitle), std::nullopt);

    EXPECT_TRUE(RunKeyExists());
    EXPECT_FALSE(StoredCommandIs(ProgramTitle, L"C:\\Timer\\Timer.exe 1"));
}

TEST_F(RunAtLoginTest, ValueOfAnotherTypeRaisesAnErrorNamingIt) {
    const DWORD one = 1;
    // A REG_DWORD under the program's name: reading it must raise an error rather than yield text.
    StoreRaw(ProgramTitle, REG_DWORD, &one, sizeof(one));

    try {
        ReadRunAtLogin(ProgramTitle);
        FAIL() << "a REG_DWORD value was read as text";
    } catch (const RunAtLoginError& error) {
        // The error carries the value's name, and what() must mention it too.
        EXPECT_EQ(error.ValueName(), ProgramTitle);
        EXPECT_NE(std::string(error.what()).find("澄川定时器"), std::string::npos) << error.what();
    }
    EXPECT_THROW(StoredCommandIs(ProgramTitle, L"1"), RunAtLoginError);
    EXPECT_THROW(StoredCommandIs(ProgramTitle, L""), RunAtLoginError);
}

TEST_F(RunAtLoginTest, ExpandableTextIsReadAsStored) {
    const std::wstring command = L"%ProgramFiles%\\Timer\\Timer.exe 1";
    // The size includes the terminating null: (size + 1) * sizeof(wchar_t) bytes.
    StoreRaw(ProgramTitle, REG_EXPAND_SZ, command.c_str(),
             static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));

    // Comes back exactly as stored, with %ProgramFiles% not expanded.
    EXPECT_EQ(ReadRunAtLogin(ProgramTitle), command);
    EXPECT_TRUE(StoredCommandIs(ProgramTitle, command));
}

struct RunCommandCase {
    const wchar_t* programPath;
    const wchar_t* arguments;
    const wchar_t* command;
};

void PrintTo(const RunCommandCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.programPath) << " with "
         << ::testing::PrintToString(c.arguments);
}

class RunCommandTest : public ::testing::TestWithParam<RunCommandCase> {};

TEST_P(RunCommandTest, QuotesAProgramPathWithBlanks) {
    const RunCommandCase& c = GetParam();
    EXPECT_EQ(RunCommand(c.programPath, c.arguments), c.command);
}

// The cases show the rules. A path without blanks stays bare. A path with blanks is quoted. A path
// already quoted is not quoted again. Empty arguments add no trailing blank.
INSTANTIATE_TEST_SUITE_P(
    Paths, RunCommandTest,
    ::testing::Values(RunCommandCase{L"C:\\Tools\\Timer.exe", L"1", L"C:\\Tools\\Timer.exe 1"},
                      RunCommandCase{L"C:\\Program Files\\澄川定时器\\Timer.exe", L"1",
                                     L"\"C:\\Program Files\\澄川定时器\\Timer.exe\" 1"},
                      RunCommandCase{L"\"C:\\Program Files\\Timer.exe\"", L"1",
                                     L"\"C:\\Program Files\\Timer.exe\" 1"},
                      RunCommandCase{L"C:\\Program Files\\Timer.exe", L"",
                                     L"\"C:\\Program Files\\Timer.exe\""},
                      RunCommandCase{L"C:\\Tools\\Timer.exe", L"", L"C:\\Tools\\Timer.exe"}));

}  // namespace
