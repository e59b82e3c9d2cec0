/*
 * Reads and writes the countdown setting in the Options section of an INI file beside the alarm
 * file; the constructor loads it at once through the base class's Load.
 */
#include "app/ProgramOptions.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString Section = QStringLiteral("Options");
const QString PowerCountdownKey = QStringLiteral("PowerCountdown");

}  // namespace

QString OptionsFilePath(const QString& alarmFileName) {
    return QFileInfo(alarmFileName).absolutePath() + QStringLiteral("/Options.ini");
}

TProgramOptions::TProgramOptions(const QString& fileName) : TLumIniFile(fileName) {
    Load();
}

void TProgramOptions::GetData() {
    // A missing key gives 0; a stored 5000 comes back as 3600 and -7 as 0.
    PowerCountdownSecs = std::clamp(FIniFile->ReadInteger(Section, PowerCountdownKey, 0), 0,
                                    MaxPowerCountdownSecs);
}

void TProgramOptions::SetData() {
    FIniFile->WriteInteger(Section, PowerCountdownKey, PowerCountdownSecs);
}
