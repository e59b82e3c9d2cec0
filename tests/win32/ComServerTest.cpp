/*
 * Tests RegisterComServer with probe libraries placed beside the tests. A probe records the entry
 * it ran in an environment variable of this process, which the fixture clears before and after
 * each test so a check sees only that test's call.
 */
#include "platform/win32/ComServer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/BesideTests.h"

namespace {

using platform::win32::RegisterComServer;
using win32test::BesideTests;

// The probe library records the entry it ran in this variable of the calling process.
constexpr wchar_t MarkVariable[] = L"COM_SERVER_PROBE_CALLED";

std::wstring CalledEntry() {
    wchar_t value[64] = {};
    const DWORD length = ::GetEnvironmentVariableW(MarkVariable, value, 64);
    // A value too long for the buffer returns a length of 64 or more and reads as empty, as does a
    // missing variable, which returns 0.
    return std::wstring(value, length < 64 ? length : 0);
}

class ComServerTest : public ::testing::Test {
protected:
    void SetUp() override { ::SetEnvironmentVariableW(MarkVariable, nullptr); }
    void TearDown() override { ::SetEnvironmentVariableW(MarkVariable, nullptr); }
};

TEST_F(ComServerTest, RegisteringCallsDllRegisterServer) {
    EXPECT_TRUE(RegisterComServer(BesideTests(L"com_server_probe.dll"), true));
    EXPECT_EQ(CalledEntry(), L"DllRegisterServer");
}

TEST_F(ComServerTest, UnregisteringCallsDllUnregisterServerWhateverItReturns) {
    // The probe's entry returns a failure code; having called it is what counts.
    EXPECT_TRUE(RegisterComServer(BesideTests(L"com_server_probe.dll"), false));
    EXPECT_EQ(CalledEntry(), L"DllUnregisterServer");
}

TEST_F(ComServerTest, FreesTheLibraryAfterTheCall) {
    const std::wstring file = BesideTests(L"com_server_probe.dll");
    RegisterComServer(file, true);
    // A null module handle means the library is no longer loaded in this process.
    EXPECT_EQ(::GetModuleHandleW(file.c_str()), nullptr);
}

TEST_F(ComServerTest, FalseWithoutTheEntryOrTheLibrary) {
    for (const bool registerServer : {true, false}) {
        EXPECT_FALSE(RegisterComServer(BesideTests(L"no_entries_probe.dll"), registerServer));
        EXPECT_FALSE(RegisterComServer(BesideTests(L"no-such-server-4f1c.dll"), registerServer));
        EXPECT_FALSE(RegisterComServer(L"", registerServer));
    }
    // No failing call ran an entry, so nothing was recorded.
    EXPECT_EQ(CalledEntry(), L"");
}

}  // namespace
