#pragma once

#include <functional>

#include "platform/SystemBackend.h"

namespace platform {

// The real system: Qt message boxes and the operating system's own services.
class DesktopBackend final : public SystemBackend {
public:
    // `clock` times the boxes' key guard (BoxKeyGuard); the system's when unset.
    explicit DesktopBackend(std::function<qint64()> clock = {});

    bool ShowBox(BoxKind kind, const QString& text, const QString& caption,
                 QWidget* owner) override;
    bool ShowReminder(const QString& text, const QString& details, const QString& caption,
                      QWidget* owner) override;
    SystemResult RequestPower(PowerAction action, bool force) override;
    SystemResult OpenTarget(const QString& file, const QString& parameters,
                            const QString& directory) override;
    std::optional<QString> ReadRunEntry(const QString& name) override;
    void WriteRunEntry(const QString& name, const QString& command) override;
    void DeleteRunEntry(const QString& name) override;
    QDateTime CurrentDateTime() override;
    std::unique_ptr<SoundPlayer> NewSoundPlayer() override;

private:
    bool RunBox(BoxKind kind, const QString& text, const QString& details,
                const QString& caption, QWidget* owner);

    std::function<qint64()> FClock;
};

}  // namespace platform
