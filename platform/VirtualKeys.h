#pragma once

// The Windows virtual-key codes, the one numbering of keys in the library's interface. The
// letters and digits are their capital ASCII codes ('A', '7'); every other key the library
// knows is named here, and the tables to Qt keys and X11 keysyms are keyed by these names.
// Kept free of Qt and of <windows.h>.

namespace platform::vk {

inline constexpr unsigned short LButton = 0x01;
inline constexpr unsigned short RButton = 0x02;
inline constexpr unsigned short MButton = 0x04;
inline constexpr unsigned short Back = 0x08;
inline constexpr unsigned short Tab = 0x09;
inline constexpr unsigned short Clear = 0x0C;
inline constexpr unsigned short Return = 0x0D;
inline constexpr unsigned short Shift = 0x10;
inline constexpr unsigned short Control = 0x11;
inline constexpr unsigned short Menu = 0x12;  // Alt
inline constexpr unsigned short Pause = 0x13;
inline constexpr unsigned short Capital = 0x14;  // Caps Lock
inline constexpr unsigned short Escape = 0x1B;
inline constexpr unsigned short Space = 0x20;
inline constexpr unsigned short Prior = 0x21;  // Page Up
inline constexpr unsigned short Next = 0x22;   // Page Down
inline constexpr unsigned short End = 0x23;
inline constexpr unsigned short Home = 0x24;
inline constexpr unsigned short Left = 0x25;
inline constexpr unsigned short Up = 0x26;
inline constexpr unsigned short Right = 0x27;
inline constexpr unsigned short Down = 0x28;
inline constexpr unsigned short Snapshot = 0x2C;  // Print Screen
inline constexpr unsigned short Insert = 0x2D;
inline constexpr unsigned short Delete = 0x2E;
inline constexpr unsigned short LWin = 0x5B;
inline constexpr unsigned short RWin = 0x5C;
inline constexpr unsigned short Apps = 0x5D;  // the context-menu key
inline constexpr unsigned short Numpad0 = 0x60;
inline constexpr unsigned short Numpad9 = 0x69;
inline constexpr unsigned short Multiply = 0x6A;
inline constexpr unsigned short Add = 0x6B;
inline constexpr unsigned short Separator = 0x6C;
inline constexpr unsigned short Subtract = 0x6D;
inline constexpr unsigned short Decimal = 0x6E;
inline constexpr unsigned short Divide = 0x6F;
inline constexpr unsigned short F1 = 0x70;
inline constexpr unsigned short F24 = 0x87;
inline constexpr unsigned short NumLock = 0x90;
inline constexpr unsigned short Scroll = 0x91;  // Scroll Lock
inline constexpr unsigned short LShift = 0xA0;
inline constexpr unsigned short RShift = 0xA1;
inline constexpr unsigned short LControl = 0xA2;
inline constexpr unsigned short RControl = 0xA3;
inline constexpr unsigned short LMenu = 0xA4;
inline constexpr unsigned short RMenu = 0xA5;
// Punctuation, named by the key of a US layout.
inline constexpr unsigned short Oem1 = 0xBA;     // ;
inline constexpr unsigned short OemPlus = 0xBB;  // =
inline constexpr unsigned short OemComma = 0xBC;
inline constexpr unsigned short OemMinus = 0xBD;
inline constexpr unsigned short OemPeriod = 0xBE;
inline constexpr unsigned short Oem2 = 0xBF;  // /
inline constexpr unsigned short Oem3 = 0xC0;  // `
inline constexpr unsigned short Oem4 = 0xDB;  // [
inline constexpr unsigned short Oem5 = 0xDC;  // backslash
inline constexpr unsigned short Oem6 = 0xDD;  // ]
inline constexpr unsigned short Oem7 = 0xDE;  // '

}  // namespace platform::vk
