#pragma once

#include <string>
#include <string_view>

namespace win32test {

// A fresh folder under the user's temporary folder, removed with everything in it when the
// object goes. Paths end with a backslash.
class TempFolder final {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    std::wstring operator/(std::wstring_view name) const { return path_ + std::wstring(name); }

    // Creates or replaces the file with exactly these bytes; returns its full path.
    std::wstring WriteFile(std::wstring_view name, std::string_view bytes) const;
    // Creates a subfolder; returns its full path, without a trailing backslash.
    std::wstring MakeFolder(std::wstring_view name) const;

private:
    std::wstring path_;
};

// The whole content of a file as bytes; empty when it can not be read.
std::string ReadFileBytes(const std::wstring& path);

}  // namespace win32test
