#pragma once

#include <QString>

namespace platform {

// Asks the operating system to power off, restart or end the user's session, with the exit
// flags of the Windows convention (see SystemBackend::Shutdown). True when it accepted.
bool RequestShutdown(unsigned int flags);

// Opens a document, program or web address; above 32 on success, as the Windows shell does.
int OpenWithShell(const QString& file, const QString& parameters, const QString& directory);

}  // namespace platform
