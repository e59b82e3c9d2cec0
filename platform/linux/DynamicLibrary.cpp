// Linux: the library through QLibrary (dlopen), unloaded with the holder.

#include "platform/DynamicLibrary.h"

#include <QLibrary>

namespace platform {

class DynamicLibrary::Loaded final {
public:
    explicit Loaded(const QString& fileName) : library(fileName) {}
    QLibrary library;
};

DynamicLibrary::DynamicLibrary(const QString& fileName) {
    if (fileName.isEmpty()) {
        return;
    }
    auto loaded = std::make_unique<Loaded>(fileName);
    if (loaded->library.load()) {
        loaded_ = std::move(loaded);
    }
}

DynamicLibrary::~DynamicLibrary() {
    if (loaded_) {
        loaded_->library.unload();
    }
}

bool DynamicLibrary::IsLoaded() const {
    return loaded_ != nullptr;
}

QFunctionPointer DynamicLibrary::Entry(const QByteArray& name) const {
    if (!loaded_ || name.isEmpty()) {
        return nullptr;
    }
    return loaded_->library.resolve(name.constData());
}

}  // namespace platform
