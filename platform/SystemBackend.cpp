#include "platform/SystemBackend.h"

#include "platform/DesktopBackend.h"

namespace platform {
namespace {

std::unique_ptr<SystemBackend>& Installed() {
    static std::unique_ptr<SystemBackend> installed;
    return installed;
}

}  // namespace

SystemBackend& Backend() {
    static DesktopBackend desktop;
    const auto& installed = Installed();
    return installed ? *installed : static_cast<SystemBackend&>(desktop);
}

std::unique_ptr<SystemBackend> InstallBackend(std::unique_ptr<SystemBackend> backend) {
    return std::exchange(Installed(), std::move(backend));
}

}  // namespace platform
