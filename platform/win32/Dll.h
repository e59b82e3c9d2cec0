#pragma once

#include <windows.h>

#include <string>

namespace platform::win32 {

// A library loaded for the lifetime of one object: LoadLibraryW in the constructor,
// FreeLibrary in the destructor. A failed load leaves an empty holder that finds no entries.
class Dll final {
public:
    // An empty file name is passed on as an empty text; nothing is raised.
    explicit Dll(const std::wstring& fileName);
    ~Dll();

    // Copies would free the library twice.
    Dll(const Dll&) = delete;
    Dll& operator=(const Dll&) = delete;

    HMODULE Handle() const noexcept { return module_; }
    bool IsLoaded() const noexcept { return module_ != nullptr; }

    // The exported entry of that name, null when the library is not loaded or has none.
    FARPROC ProcAddress(const std::string& name) const;

    // The entry cast to the function type the caller expects of it.
    template <typename Function>
    Function Entry(const std::string& name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(ProcAddress(name)));
    }

private:
    HMODULE module_ = nullptr;
};

}  // namespace platform::win32
