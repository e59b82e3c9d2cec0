// Only the privilege step is exercised: nothing here may end the session or power off.

#include "platform/win32/Shutdown.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <vector>

#include "platform/win32/ScopedHandle.h"
#include "support/HandleLeaks.h"

namespace {

using platform::PowerAction;
using platform::win32::EnableShutdownPrivilege;
using platform::win32::ExitFlags;
using platform::win32::ScopedHandle;

// A null system name looks up the local system. On failure the LUID stays zeroed and a non-fatal
// failure is recorded, since a helper that returns a value cannot use ASSERT.
LUID ShutdownPrivilegeId() {
    LUID id{};
    EXPECT_TRUE(::LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &id));
    return id;
}

ScopedHandle OwnToken(DWORD access) {
    ScopedHandle token;
    EXPECT_TRUE(::OpenProcessToken(::GetCurrentProcess(), access, token.Receive()));
    return token;
}

// The privilege's attributes in this process's token; nullopt when the token lacks it.
std::optional<DWORD> ShutdownPrivilegeAttributes() {
    const ScopedHandle token = OwnToken(TOKEN_QUERY);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenPrivileges, nullptr, 0, &size);
    // The first call only reports the needed size. If it failed, size stays 0, the second call
    // fails too, and nullopt is returned.
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(token.Get(), TokenPrivileges, buffer.data(), size, &size)) {
        return std::nullopt;
    }
    const LUID id = ShutdownPrivilegeId();
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
        const LUID& luid = privileges->Privileges[i].Luid;
        // LUID has no equality operator, so both halves are compared.
        if (luid.LowPart == id.LowPart && luid.HighPart == id.HighPart) {
            return privileges->Privileges[i].Attributes;
        }
    }
    return std::nullopt;
}

// Attributes of 0 turn the privilege off. AdjustTokenPrivileges returns TRUE even when not every
// privilege was adjusted, so the assert catches only an outright failure.
void DisableShutdownPrivilege() {
    const ScopedHandle token = OwnToken(TOKEN_ADJUST_PRIVILEGES);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Luid = ShutdownPrivilegeId();
    privileges.Privileges[0].Attributes = 0;
    ASSERT_TRUE(::AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr));
}

// Disabling first makes the effect of EnableShutdownPrivilege observable as a change in the
// enabled bit.
TEST(ShutdownPrivilegeTest, EnablesTheDisabledPrivilegeInTheOwnToken) {
    DisableShutdownPrivilege();
    const std::optional<DWORD> before = ShutdownPrivilegeAttributes();
    ASSERT_TRUE(before.has_value()) << "the token of a user process holds the privilege";
    ASSERT_EQ(*before & SE_PRIVILEGE_ENABLED, 0u);

    EXPECT_TRUE(EnableShutdownPrivilege());

    const std::optional<DWORD> after = ShutdownPrivilegeAttributes();
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(*after & SE_PRIVILEGE_ENABLED, 0u);
}

// Twenty repeats would show even a single handle leaked per call as a difference in the count.
TEST(ShutdownPrivilegeTest, ClosesTheProcessAndTokenHandles) {
    EnableShutdownPrivilege();  // anything opened once per process is opened now
    const std::size_t before = win32test::OpenHandleCount();

    for (int i = 0; i < 20; ++i) {
        EnableShutdownPrivilege();
    }

    EXPECT_EQ(win32test::OpenHandleCount(), before);
}

// EWX_POWEROFF is 0x08, EWX_REBOOT 0x02 and EWX_LOGOFF 0. Forced LogOff is therefore just
// EWX_FORCE (0x04), and unforced LogOff is 0.
TEST(ExitFlagsTest, EachActionHasItsFlagWordAndForceAddsEwxForce) {
    struct Case {
        PowerAction Action;
        bool Force;
        unsigned int Expected;
    };
    const Case cases[] = {
        {PowerAction::PowerOff, true, EWX_POWEROFF | EWX_FORCE},  // 0x0C
        {PowerAction::Restart, true, EWX_REBOOT | EWX_FORCE},     // 0x06
        {PowerAction::LogOff, true, EWX_LOGOFF | EWX_FORCE},      // 0x04
        {PowerAction::PowerOff, false, EWX_POWEROFF},
        {PowerAction::Restart, false, EWX_REBOOT},
        {PowerAction::LogOff, false, EWX_LOGOFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExitFlags(c.Action, c.Force), c.Expected)
            << static_cast<int>(c.Action) << (c.Force ? " forced" : "");
    }
}

}  // namespace
