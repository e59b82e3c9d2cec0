/*
 * Keeps the installed backend in a function-local static and falls back to one desktop backend
 * made on first use. Also gives the base class its defaults: the reminder folded into a single Ask
 * box, and no sound player.
 */
#include "platform/SystemBackend.h"

#include "platform/DesktopBackend.h"

namespace platform {
namespace {

std::unique_ptr<SystemBackend>& Installed() {
    static std::unique_ptr<SystemBackend> installed;
    return installed;
}

}  // namespace

bool SystemBackend::ShowReminder(const QString& text, const QString& details,
                                 const QString& caption, QWidget* owner) {
    return ShowBox(BoxKind::Ask, details.isEmpty() ? text : text + QStringLiteral("\n\n") + details,
                   caption, owner);
}

std::unique_ptr<SoundPlayer> SystemBackend::NewSoundPlayer() {
    return nullptr;
}

SystemBackend& Backend() {
    static DesktopBackend desktop;
    const auto& installed = Installed();
    return installed ? *installed : static_cast<SystemBackend&>(desktop);
}

std::unique_ptr<SystemBackend> InstallBackend(std::unique_ptr<SystemBackend> backend) {
    // Hands the previous backend back to the caller; installing null makes Backend() return the
    // desktop one again.
    return std::exchange(Installed(), std::move(backend));
}

}  // namespace platform
