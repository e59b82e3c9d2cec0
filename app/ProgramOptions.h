#pragma once

// The program's own settings, kept in "Options.ini" in the alarm file's folder, so that a
// portable copy keeps them beside its list. A missing file or key reads as the default, and
// a save keeps whatever else the file holds.

#include "lum/LumIniFile.h"

// The settings file that goes with `alarmFileName`.
QString OptionsFilePath(const QString& alarmFileName);

class TProgramOptions final : public TLumIniFile {
public:
    static constexpr int MaxPowerCountdownSecs = 3600;

    // Reads the file at once; raises Exception naming it when it exists but cannot be read.
    explicit TProgramOptions(const QString& fileName);

    // Seconds of countdown before the power action of an alarm that fires without a reminder;
    // 0 (the default) carries it out at once. A value that is no number or below 0 reads as
    // 0, one above the maximum as the maximum.
    int PowerCountdownSecs = 0;

protected:
    void GetData() override;
    void SetData() override;
};
