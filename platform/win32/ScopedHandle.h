#pragma once

#include <windows.h>

#include <utility>

namespace platform::win32 {

// Owns one kernel object handle (process, token, file, snapshot) and closes it exactly once.
// Both "no handle" values of the API, null and INVALID_HANDLE_VALUE, mean empty.
class ScopedHandle final {
public:
    ScopedHandle() noexcept = default;
    explicit ScopedHandle(HANDLE handle) noexcept : handle_(handle) {}
    ~ScopedHandle() { Reset(); }

    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    HANDLE Get() const noexcept { return handle_; }
    bool IsValid() const noexcept { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    explicit operator bool() const noexcept { return IsValid(); }

    // For APIs that hand the handle back through an out parameter (OpenProcessToken).
    HANDLE* Receive() noexcept {
        Reset();
        return &handle_;
    }

    void Reset() noexcept {
        if (IsValid()) {
            ::CloseHandle(handle_);
        }
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace platform::win32
