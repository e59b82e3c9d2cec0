/*
 * Checks the start-up helpers in three ways. ArgumentText splits command lines, and IsHiddenStart
 * judges argument text together with a show command. An end-to-end check launches
 * startup_probe.exe from beside the tests with chosen STARTUPINFO and reads what it found from its
 * exit code. The parameter tables hold the rules as worked cases.
 */
#include "platform/win32/StartupInfo.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/ScopedHandle.h"
#include "support/BesideTests.h"

namespace {

using namespace platform::win32;

struct CommandLineCase {
    const wchar_t* commandLine;
    const wchar_t* argumentText;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.commandLine);
}

class ArgumentTextTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ArgumentTextTest, SkipsTheProgramNameAndTheBlanksAfterIt) {
    EXPECT_EQ(ArgumentText(GetParam().commandLine), GetParam().argumentText);
}

// Per the cases, a quoted name ends at its closing quote even with no blank after it. Blanks and
// tabs after the name are skipped. Trailing blanks alone give empty text. Quotes inside the
// arguments are kept.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ArgumentTextTest,
    ::testing::Values(CommandLineCase{LR"("C:\Program Files\澄川定时器\Timer.exe" 1)", L"1"},
                      CommandLineCase{LR"("C:\Program Files\澄川定时器\Timer.exe")", L""},
                      CommandLineCase{LR"("C:\Program Files\Timer.exe"1)", L"1"},
                      CommandLineCase{L"\"C:\\Program Files\\Timer.exe\" \t  12 x", L"12 x"},
                      CommandLineCase{LR"(C:\Tools\Timer.exe 1)", L"1"},
                      CommandLineCase{L"C:\\Tools\\Timer.exe\t1", L"1"},
                      CommandLineCase{LR"(C:\Tools\Timer.exe)", L""},
                      CommandLineCase{LR"(C:\Tools\Timer.exe   )", L""},
                      CommandLineCase{LR"(Timer "1")", L"\"1\""},
                      // Unquoted, a blank ends the name even inside a folder name.
                      CommandLineCase{LR"(C:\Program Files\Timer.exe 1)", LR"(Files\Timer.exe 1)"},
                      // A quote that never closes makes the rest of the line the name.
                      CommandLineCase{LR"("C:\Tools\Timer.exe 1)", L""},
                      CommandLineCase{L"", L""}));

struct HiddenStartCase {
    const wchar_t* commandLine;
    int showCommand;
    bool hidden;
};

void PrintTo(const HiddenStartCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.commandLine) << " shown with " << c.showCommand;
}

class HiddenStartTest : public ::testing::TestWithParam<HiddenStartCase> {};

// The cases accept a first argument character '1' with SW_SHOWDEFAULT (10), SW_SHOWMINNOACTIVE
// (7), SW_SHOWMINIMIZED (2) or SW_SHOWMAXIMIZED (3). They reject SW_SHOWNORMAL (1) and SW_HIDE
// (0).
TEST_P(HiddenStartTest, NeedsArgumentOneAndAShowCommandAboveNormal) {
    const HiddenStartCase& c = GetParam();
    EXPECT_EQ(IsHiddenStart(ArgumentText(c.commandLine), c.showCommand), c.hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, HiddenStartTest,
    ::testing::Values(
        // The start-at-login entry, quoted and unquoted, with the usual show commands.
        HiddenStartCase{LR"("C:\Program Files\澄川定时器\Timer.exe" 1)", SW_SHOWDEFAULT, true},
        HiddenStartCase{LR"(C:\Tools\Timer.exe 1)", SW_SHOWDEFAULT, true},
        HiddenStartCase{LR"(C:\Tools\Timer.exe 1)", SW_SHOWMINNOACTIVE, true},
        HiddenStartCase{LR"(C:\Tools\Timer.exe 1)", SW_SHOWMINIMIZED, true},
        HiddenStartCase{LR"(C:\Tools\Timer.exe 1)", SW_SHOWNORMAL, false},
        HiddenStartCase{LR"(C:\Tools\Timer.exe 1)", SW_HIDE, false},
        // Only the first character of the arguments counts.
        HiddenStartCase{LR"("C:\Tools\Timer.exe" 12)", SW_SHOWDEFAULT, true},
        HiddenStartCase{LR"(C:\Tools\Timer.exe 1x)", SW_SHOWDEFAULT, true},
        HiddenStartCase{LR"(C:\Tools\Timer.exe 10)", SW_SHOWMAXIMIZED, true},
        HiddenStartCase{LR"(C:\Tools\Timer.exe 2)", SW_SHOWDEFAULT, false},
        HiddenStartCase{LR"(C:\Tools\Timer.exe x1)", SW_SHOWDEFAULT, false},
        // Without arguments, or with the "1" only in the program's own name.
        HiddenStartCase{LR"("C:\Program Files\Timer.exe")", SW_SHOWDEFAULT, false},
        HiddenStartCase{LR"(C:\Tools\Timer.exe)", SW_SHOWDEFAULT, false},
        HiddenStartCase{LR"(C:\1\Timer1.exe)", SW_SHOWDEFAULT, false}));

// Runs the probe with the given start-up information and returns its report: the show
// command it read, plus 1000 when it would start hidden.
std::optional<DWORD> RunStartupProbe(const std::wstring& arguments,
                                     std::optional<WORD> showCommand) {
    const std::wstring probe = win32test::BesideTests(L"startup_probe.exe");
    // The probe's path is quoted so blanks in the folder cannot split it. The string is non-const
    // because CreateProcessW may write into the command-line buffer.
    std::wstring commandLine = L"\"" + probe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Without STARTF_USESHOWWINDOW, wShowWindow is ignored, and the probe reports SW_SHOWDEFAULT
    // as the second test below expects.
    if (showCommand) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *showCommand;
    }
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(probe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process)) {
        ADD_FAILURE() << "can not start " << probe;
        return std::nullopt;
    }
    // Both handles are wrapped, so they are closed on every return path below.
    const ScopedHandle processHandle(process.hProcess);
    const ScopedHandle threadHandle(process.hThread);
    // After 30 seconds the probe is terminated, so a hung child does not outlive the test.
    if (::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 1);
        ADD_FAILURE() << "the probe did not end";
        return std::nullopt;
    }
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    return exitCode;
}

TEST(StartupShowCommandTest, ReadsTheShowCommandTheProcessWasStartedWith) {
    constexpr DWORD Hidden = 1000;
    // With "1" and SW_SHOWMINNOACTIVE (7), the report is 1000 + 7 = 1007. With "0", the same show
    // command gives a plain 7.
    EXPECT_EQ(RunStartupProbe(L"1", SW_SHOWMINNOACTIVE), Hidden + SW_SHOWMINNOACTIVE);
    EXPECT_EQ(RunStartupProbe(L"1", SW_SHOWNORMAL), DWORD{SW_SHOWNORMAL});
    EXPECT_EQ(RunStartupProbe(L"0", SW_SHOWMINNOACTIVE), DWORD{SW_SHOWMINNOACTIVE});
}

TEST(StartupShowCommandTest, WithoutAShowCommandItIsShowDefault) {
    constexpr DWORD Hidden = 1000;
    // No show command means SW_SHOWDEFAULT (10), so "1" gives 1010 and empty arguments give 10.
    EXPECT_EQ(RunStartupProbe(L"1", std::nullopt), Hidden + SW_SHOWDEFAULT);
    EXPECT_EQ(RunStartupProbe(L"", std::nullopt), DWORD{SW_SHOWDEFAULT});
}

}  // namespace
