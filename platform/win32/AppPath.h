#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// Full file name of the running executable (GetModuleFileNameW), any length.
std::wstring ExecutablePath();

// The folder of the running executable, ending with a backslash, so that a file name can
// be appended directly. Computed afresh on every call.
std::wstring AppFolder();

// The folder part of a path up to and including its last backslash; empty without one.
std::wstring FolderOf(std::wstring_view path);

// Whether the folder lies inside the system's Program Files folders (64- or 32-bit), where
// installed programs live and each user keeps data in a profile instead.
bool IsInsideProgramFiles(std::wstring_view folder);

// Whether this user can create a file in the folder: tried with a file that deletes itself,
// since the folder's read-only attribute says nothing about its access rights.
bool FolderAcceptsNewFiles(std::wstring_view folder);

}  // namespace platform::win32
