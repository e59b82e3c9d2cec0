/*
 * Exercises the keyboard helpers in three ways. Posted key messages go to a hidden window owned by
 * this thread and are drained from its queue in order. Sent input is checked against the
 * system-wide key state, using F23 and F24. The thread's own keyboard state array is set byte by
 * byte to test IsKeyDown. Each fixture puts back in TearDown whatever state it changed, so tests
 * do not leak pressed keys into one another.
 */
#include "platform/win32/KeyInput.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

namespace {

using namespace platform::win32;

// A message-only window: it receives posted messages but is never shown.
class MessageWindow final {
public:
    // The HWND_MESSAGE parent makes a message-only window of the predefined STATIC class. If
    // creation fails, window_ stays null, and every test asserts against that before posting.
    MessageWindow()
        : window_(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    nullptr, nullptr)) {}
    ~MessageWindow() { Destroy(); }
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND Get() const { return window_; }
    // Nulling window_ makes a second call do nothing, so a test may destroy the window early and
    // the destructor still runs harmlessly.
    void Destroy() {
        if (window_ != nullptr) {
            ::DestroyWindow(window_);
            window_ = nullptr;
        }
    }

private:
    HWND window_ = nullptr;
};

// lParam defaults to 0, so an expectation written as {message, key} matches only a posted message
// whose lParam is exactly zero.
struct KeyMessage {
    UINT message;
    WPARAM key;
    LPARAM lParam = 0;
    bool operator==(const KeyMessage&) const = default;
};

// gtest finds this PrintTo by argument-dependent lookup, so a failed comparison prints readable
// entries such as "down 13 lParam 0" for VK_RETURN.
void PrintTo(const KeyMessage& m, std::ostream* out) {
    *out << (m.message == WM_KEYDOWN ? "down "
             : m.message == WM_KEYUP ? "up "
                                     : "other ")
         << m.key << " lParam " << m.lParam;
}

// Takes only messages in the WM_KEYFIRST..WM_KEYLAST range for this window, in queue order.
// PM_REMOVE empties them, so the loop ends, and the result is empty when nothing was posted.
std::vector<KeyMessage> TakeKeyMessages(HWND window) {
    std::vector<KeyMessage> messages;
    MSG msg{};
    while (::PeekMessageW(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        messages.push_back({msg.message, msg.wParam, msg.lParam});
    }
    return messages;
}

struct PostedStroke {
    const char* name;
    std::function<bool(HWND)> post;
    std::vector<KeyMessage> expected;
};

void PrintTo(const PostedStroke& stroke, std::ostream* out) {
    *out << stroke.name;
}

class PostedStrokeTest : public ::testing::TestWithParam<PostedStroke> {};

TEST_P(PostedStrokeTest, PostsKeyMessagesInOrder) {
    const MessageWindow window;
    ASSERT_NE(window.Get(), nullptr);

    // The window belongs to this thread, so whatever the helper posts lands in the queue that
    // TakeKeyMessages reads on the next line.
    EXPECT_TRUE(GetParam().post(window.Get()));

    EXPECT_EQ(TakeKeyMessages(window.Get()), GetParam().expected);
}

// Combo expects nested order: the modifier goes down first and comes up last, around a full down
// and up of the key.
INSTANTIATE_TEST_SUITE_P(
    Strokes, PostedStrokeTest,
    ::testing::Values(PostedStroke{"Down",
                                   [](HWND w) { return PostKeyDown(w, VK_RETURN); },
                                   {{WM_KEYDOWN, VK_RETURN}}},
                      PostedStroke{"Press",
                                   [](HWND w) { return PostKeyPress(w, 'A'); },
                                   {{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}}},
                      PostedStroke{"Combo",
                                   [](HWND w) { return PostKeyCombo(w, VK_CONTROL, 'C'); },
                                   {{WM_KEYDOWN, VK_CONTROL},
                                    {WM_KEYDOWN, 'C'},
                                    {WM_KEYUP, 'C'},
                                    {WM_KEYUP, VK_CONTROL}}}),
    [](const ::testing::TestParamInfo<PostedStroke>& info) { return info.param.name; });

// After Destroy the copied handle keeps its old value, and every posting helper must report false
// for it instead of claiming success.
TEST(PostedKeyTest, FalseForAWindowThatIsGone) {
    MessageWindow window;
    const HWND gone = window.Get();
    window.Destroy();

    EXPECT_FALSE(PostKeyDown(gone, 'A'));
    EXPECT_FALSE(PostKeyPress(gone, 'A'));
    EXPECT_FALSE(PostKeyCombo(gone, VK_CONTROL, 'C'));
}

TEST(KeyboardInputTest, CarriesTheKeyItsScanCodeAndOnlyTheReleaseFlag) {
    for (const unsigned short key :
         {static_cast<unsigned short>('A'), static_cast<unsigned short>(VK_RIGHT)}) {
        // wScan is compared with this value, so a zero scan code would make that check
        // meaningless; hence the assert.
        const UINT scanCode = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
        ASSERT_NE(scanCode, 0u);
        for (const bool release : {false, true}) {
            const INPUT input = KeyboardInput(key, release);
            EXPECT_EQ(input.type, static_cast<DWORD>(INPUT_KEYBOARD));
            EXPECT_EQ(input.ki.wVk, key);
            EXPECT_EQ(input.ki.wScan, scanCode);
            // Exactly KEYEVENTF_KEYUP or 0: no extended-key or scan-code flag is allowed, not even
            // for the arrow key.
            EXPECT_EQ(input.ki.dwFlags, release ? static_cast<DWORD>(KEYEVENTF_KEYUP) : 0u);
            EXPECT_EQ(input.ki.time, 0u);
            EXPECT_EQ(input.ki.dwExtraInfo, 0u);
        }
    }
}

// F23 and F24 are on no keyboard: pressing them disturbs nothing. Released again on every
// path.
class SentKeyTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so neither key stays held system-wide. The results of
    // SendKeyUp are ignored here.
    void TearDown() override {
        SendKeyUp(VK_F24);
        SendKeyUp(VK_F23);
    }
    // The high bit 0x8000 means the key is down now. The low bit, pressed-since-last-query, is
    // masked out.
    static bool IsDownSystemWide(int key) { return (::GetAsyncKeyState(key) & 0x8000) != 0; }
};

TEST_F(SentKeyTest, DownAndUpReachTheSystemsKeyState) {
    // The result is the number of input events the system accepted: one for a single down.
    EXPECT_EQ(SendKeyDown(VK_F24), 1);
    EXPECT_TRUE(IsDownSystemWide(VK_F24));

    EXPECT_EQ(SendKeyUp(VK_F24), 1);
    EXPECT_FALSE(IsDownSystemWide(VK_F24));
}

TEST_F(SentKeyTest, PressAndComboCountTheAcceptedEventsAndReleaseAll) {
    // A press is a down and an up, giving 2. A combo is two downs and two ups, giving 4. Both must
    // leave every key released.
    EXPECT_EQ(SendKeyPress(VK_F24), 2);
    EXPECT_EQ(SendKeyCombo(VK_F23, VK_F24), 4);

    EXPECT_FALSE(IsDownSystemWide(VK_F23));
    EXPECT_FALSE(IsDownSystemWide(VK_F24));
}

// The calling thread's keyboard view, set directly and restored afterwards.
class KeyStateTest : public ::testing::Test {
protected:
    // Saves the thread's full 256-byte keyboard view, which TearDown writes back unchanged.
    void SetUp() override { ASSERT_TRUE(::GetKeyboardState(saved_)); }
    void TearDown() override { ::SetKeyboardState(saved_); }

    // Reads the current array first, so only the given key's byte changes and all others keep
    // their present values.
    void SetKeyState(int key, BYTE state) {
        BYTE states[256] = {};
        ASSERT_TRUE(::GetKeyboardState(states));
        states[key] = state;
        ASSERT_TRUE(::SetKeyboardState(states));
    }

private:
    BYTE saved_[256] = {};
};

// Bit 0x80 means down and bit 0x01 means toggled. Only the high bit may make IsKeyDown true.
TEST_F(KeyStateTest, DownOnlyWhenTheHighBitIsSet) {
    SetKeyState(VK_F24, 0x80);
    EXPECT_TRUE(IsKeyDown(VK_F24));

    SetKeyState(VK_F24, 0x81);  // down and toggled
    EXPECT_TRUE(IsKeyDown(VK_F24));

    SetKeyState(VK_F24, 0x01);  // toggled only
    EXPECT_FALSE(IsKeyDown(VK_F24));

    SetKeyState(VK_F24, 0x00);
    EXPECT_FALSE(IsKeyDown(VK_F24));
}

}  // namespace
