#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// The Chinese (GBK) code page that the program's 8-bit texts use on a Chinese system.
inline constexpr unsigned int GbkCodePage = 936;

// UTF-16 to 8-bit text of the given code page. Characters the code page can not hold
// become its substitute character ('?').
std::string ToCodePage(std::wstring_view text, unsigned int codePage);
// 8-bit text of the given code page to UTF-16.
std::wstring FromCodePage(std::string_view text, unsigned int codePage);

// The same in the system's ANSI code page (CP_ACP).
std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view text);

inline constexpr unsigned int Utf8CodePage = 65001;

// The code page the attached console shows output in; 0 when the process has no console.
unsigned int ConsoleOutputCodePage();
bool SetConsoleOutputCodePage(unsigned int codePage);

}  // namespace platform::win32
