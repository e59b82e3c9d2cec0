#pragma once

#include <string>

namespace platform::win32 {

// True when a connection to the address's server could be made. The address is converted
// to the ANSI code page (unrepresentable characters become '?') and tested with
// InternetCheckConnectionA, loaded from wininet.dll only for this call, forcing a real
// connection attempt; blocks as long as that attempt takes. False when the library or the
// entry is missing.
bool CheckNetPass(const std::wstring& address);

// CheckNetPass with the library named by the caller, so that a missing library or entry
// can be shown to give false.
bool CheckNetPassThrough(const std::wstring& libraryFile, const std::wstring& address);

// The same test through the statically linked InternetCheckConnectionW.
bool CheckInternetConnection(const std::wstring& address);

}  // namespace platform::win32
