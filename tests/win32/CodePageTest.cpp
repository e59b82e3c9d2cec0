/*
 * Tests the whole-string conversions between wide text and a named code page or the system ANSI
 * code page: round trips through GBK, ASCII bytes kept in mixed text, the substitute for
 * unmappable characters, embedded zeros and empty input.
 */
#include "platform/win32/CodePage.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using namespace platform::win32;

// "澄川定时器" in GBK: two bytes a character.
const std::string TitleInGbk = "\xB3\xCE\xB4\xA8\xB6\xA8\xCA\xB1\xC6\xF7";

TEST(CodePageTest, ConvertsTheTitleToGbkAndBack) {
    EXPECT_EQ(ToCodePage(L"澄川定时器", GbkCodePage), TitleInGbk);
    EXPECT_EQ(FromCodePage(TitleInGbk, GbkCodePage), L"澄川定时器");
}

TEST(CodePageTest, MixedTextKeepsItsAsciiBytes) {
    const std::wstring text = L"C:\\澄川\\Timer.exe 1";
    const std::string gbk = "C:\\\xB3\xCE\xB4\xA8\\Timer.exe 1";
    EXPECT_EQ(ToCodePage(text, GbkCodePage), gbk);
    EXPECT_EQ(FromCodePage(gbk, GbkCodePage), text);
}

TEST(CodePageTest, UnrepresentableCharactersBecomeTheSubstitute) {
    // Thai letter ko kai exists neither in GBK nor in the Western code pages.
    EXPECT_EQ(ToCodePage(L"a\u0E01b", GbkCodePage), "a?b");
    // With a UTF-8 ANSI code page every character has a form, so no substitute is expected there.
    if (::GetACP() != CP_UTF8) {
        EXPECT_EQ(ToAnsi(L"a\u0E01b"), "a?b");
    }
}

TEST(CodePageTest, EmbeddedZerosAndEmptyTextSurvive) {
    // Explicit lengths keep the zero; a bare literal would end the string at it.
    EXPECT_EQ(ToCodePage(std::wstring(L"a\0b", 3), GbkCodePage), std::string("a\0b", 3));
    EXPECT_EQ(FromCodePage(std::string("a\0b", 3), GbkCodePage), std::wstring(L"a\0b", 3));
    EXPECT_EQ(ToAnsi(L""), "");
    EXPECT_EQ(FromAnsi(""), L"");
}

// Run under a Chinese system's code page (936) and under a Western one (1252).
TEST(CodePageTest, AnsiIsTheSystemCodePage) {
    const std::wstring ascii = L"http://127.0.0.1:8080/ver.php?id=1";
    EXPECT_EQ(ToAnsi(ascii), "http://127.0.0.1:8080/ver.php?id=1");
    EXPECT_EQ(FromAnsi(ToAnsi(ascii)), ascii);

    switch (::GetACP()) {
        case GbkCodePage:
            EXPECT_EQ(ToAnsi(L"澄川定时器"), TitleInGbk);
            EXPECT_EQ(FromAnsi(TitleInGbk), L"澄川定时器");
            break;
        case 1252:
            // Each of the five characters has no Western form and becomes one question mark.
            EXPECT_EQ(ToAnsi(L"澄川定时器"), "?????");
            EXPECT_EQ(FromAnsi("\xE9"), L"\u00E9");
            break;
        default:
            // Any other ANSI code page marks the test skipped rather than passed.
            GTEST_SKIP() << "no expectations for ANSI code page " << ::GetACP();
    }
}

}  // namespace
