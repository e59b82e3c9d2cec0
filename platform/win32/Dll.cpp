/*
 * Holds a library handle from construction to destruction and looks up its entries by name.
 */
#include "platform/win32/Dll.h"

namespace platform::win32 {

Dll::Dll(const std::wstring& fileName) : module_(::LoadLibraryW(fileName.c_str())) {}

Dll::~Dll() {
    if (module_ != nullptr) {
        ::FreeLibrary(module_);
    }
}

FARPROC Dll::ProcAddress(const std::string& name) const {
    // A failed load gives null entries without asking the system.
    if (module_ == nullptr) {
        return nullptr;
    }
    return ::GetProcAddress(module_, name.c_str());
}

}  // namespace platform::win32
