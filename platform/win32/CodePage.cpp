/*
 * Converts between UTF-16 and 8-bit code pages with two calls each: the first asks for the output
 * size, and the second fills a buffer of exactly that size. Also reads and sets the code page of
 * the console's output.
 */
#include "platform/win32/CodePage.h"

#include <windows.h>

#include <limits>
#include <stdexcept>

namespace platform::win32 {
namespace {

int CheckedLength(std::size_t size) {
    // The conversion APIs take int lengths, so longer text throws length_error instead of being
    // cut short.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("text too long for a code page conversion");
    }
    return static_cast<int>(size);
}

}  // namespace

std::string ToCodePage(std::wstring_view text, unsigned int codePage) {
    // Empty input returns at once, because the API treats a zero input length as an error.
    if (text.empty()) {
        return {};
    }
    const int length = CheckedLength(text.size());
    // The explicit length (not -1) keeps a terminating null out of the count. If the call fails,
    // size is 0 and the result stays empty.
    const int size =
        ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), length, result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring FromCodePage(std::string_view text, unsigned int codePage) {
    if (text.empty()) {
        return {};
    }
    const int length = CheckedLength(text.size());
    const int size = ::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), length, result.data(), size);
    return result;
}

std::string ToAnsi(std::wstring_view text) {
    return ToCodePage(text, CP_ACP);
}

std::wstring FromAnsi(std::string_view text) {
    return FromCodePage(text, CP_ACP);
}

unsigned int ConsoleOutputCodePage() {
    return ::GetConsoleOutputCP();
}

bool SetConsoleOutputCodePage(unsigned int codePage) {
    return ::SetConsoleOutputCP(codePage) != 0;
}

}  // namespace platform::win32
