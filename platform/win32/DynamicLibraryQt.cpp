// Windows: the library through the backend's Dll holder (LoadLibraryW, FreeLibrary).

#include "platform/DynamicLibrary.h"

#include "platform/win32/Dll.h"

namespace platform {

class DynamicLibrary::Loaded final {
public:
    explicit Loaded(const QString& fileName) : library(fileName.toStdWString()) {}
    win32::Dll library;
};

DynamicLibrary::DynamicLibrary(const QString& fileName) {
    // An empty name is passed on as an empty text, as the Windows convention has it.
    auto loaded = std::make_unique<Loaded>(fileName);
    if (loaded->library.IsLoaded()) {
        loaded_ = std::move(loaded);
    }
}

DynamicLibrary::~DynamicLibrary() = default;

bool DynamicLibrary::IsLoaded() const {
    return loaded_ != nullptr;
}

QFunctionPointer DynamicLibrary::Entry(const QByteArray& name) const {
    if (!loaded_ || name.isEmpty()) {
        return nullptr;
    }
    return loaded_->library.Entry<QFunctionPointer>(name.toStdString());
}

}  // namespace platform
