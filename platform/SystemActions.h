#pragma once

#include <QString>

#include "platform/SystemBackend.h"

namespace platform {

// Asks the operating system to power off, restart or end the user's session. On refusal the
// reason is the system's own message.
SystemResult RequestPower(PowerAction action, bool force);

// Opens a document, program or web address; a failure's reason names the target.
SystemResult OpenTarget(const QString& file, const QString& parameters, const QString& directory);

}  // namespace platform
