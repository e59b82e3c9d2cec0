#pragma once

// A library loaded for the lifetime of one object and freed with it. One implementation per
// operating system: on Windows LoadLibraryW with the name as given (platform/win32/Dll.h).

#include <QString>
#include <QtGlobal>
#include <memory>

namespace platform {

class DynamicLibrary final {
public:
    // An empty name loads nothing; a failed load leaves an empty holder. Nothing is raised.
    explicit DynamicLibrary(const QString& fileName);
    ~DynamicLibrary();
    // A copy would free the library twice.
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool IsLoaded() const;
    // The exported function of that name; null when absent, for an empty name or when nothing
    // is loaded.
    QFunctionPointer Entry(const QByteArray& name) const;

private:
    class Loaded;
    std::unique_ptr<Loaded> loaded_;
};

}  // namespace platform
