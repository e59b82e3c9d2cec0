#pragma once

// Everything the program asks of the system that a test must be able to stand in for:
// message boxes, power-off/restart/log-off, opening a target through the shell, the
// start-at-login store, the clock and sound. The program installs nothing and gets the real
// desktop backend; tests install a recording fake (see tests/support).

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "platform/PowerAction.h"
#include "platform/SoundPlayer.h"

class QWidget;

namespace platform {

enum class BoxKind { Hint, Ask, Warn, Error };

// What the system made of a request. Reason is the system's own words when it refused or
// failed (empty on success), so the caller can tell the user why.
struct SystemResult {
    bool Succeeded = false;
    QString Reason;
};

class SystemBackend {
public:
    virtual ~SystemBackend() = default;

    // Shows a top-most box; true only when the user answered OK. Two-button boxes (Ask,
    // Warn) default to Cancel. `owner` may be null: the box then has no owner.
    virtual bool ShowBox(BoxKind kind, const QString& text, const QString& caption,
                         QWidget* owner) = 0;
    // The alarm's reminder: an Ask box whose `details` (the alarm's time, what OK will do)
    // stand under the reminder `text`. Where a backend has no place for them, they follow
    // the text.
    virtual bool ShowReminder(const QString& text, const QString& details, const QString& caption,
                              QWidget* owner);
    // Powers off, restarts or ends the user's session. `force` closes other programs
    // without letting them ask to save, where the system has such a choice.
    virtual SystemResult RequestPower(PowerAction action, bool force) = 0;
    // Opens a document, program or web address with the given parameters and folder.
    virtual SystemResult OpenTarget(const QString& file, const QString& parameters,
                                    const QString& directory) = 0;

    // The start-at-login store: one command per name.
    virtual std::optional<QString> ReadRunEntry(const QString& name) = 0;
    virtual void WriteRunEntry(const QString& name, const QString& command) = 0;
    virtual void DeleteRunEntry(const QString& name) = 0;

    // Local date and time.
    virtual QDateTime CurrentDateTime() = 0;

    // A player for alarm sounds; null where the backend plays none (silence).
    virtual std::unique_ptr<SoundPlayer> NewSoundPlayer();
};

// The backend in use: the one installed last, else the real desktop backend.
SystemBackend& Backend();
// Installs a backend and returns the one it replaces (null for the built-in one).
std::unique_ptr<SystemBackend> InstallBackend(std::unique_ptr<SystemBackend> backend);

}  // namespace platform
