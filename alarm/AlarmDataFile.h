#pragma once

// The alarm list and the file that keeps it, "AlarmData.xml".

#include <cstdint>
#include <memory>

#include "lum/LumXmlFile.h"
#include "lum/Lumclasses.h"

// What an alarm does when it fires.
enum TAlarmAction : std::int16_t {
    actNone = 0,
    actPowerOff = 1,
    actRestart = 2,
    actLogOff = 3,
    actOpenAddress = 4,
    actOpenFile = 5,
};

// One alarm. Date and Time are kept as the texts the user's settings gave them; only the
// checker turns them into a moment. Type and Interval give a repeating alarm's rule
// (AlarmRepeat.h); Music names the alarm's sound file (AlarmSound.h), empty for none. Image is
// reserved: carried through every load and save, read by nothing.
class TAlarmData final {
public:
    bool Enabled = true;
    UnicodeString Date;
    UnicodeString Time;
    bool AutoRemove = true;
    std::int16_t Action = actNone;
    std::int16_t Type = 0;
    UnicodeString Interval;
    UnicodeString Path;
    bool EnabledHint = true;
    UnicodeString HintText;
    UnicodeString Music;
    UnicodeString Image;

    // Equal in all twelve fields: the same alarm, as far as anyone can tell.
    bool operator==(const TAlarmData&) const = default;
};

// The full path of the alarm file, fixed on first use: beside the executable when that
// folder is writable or already holds the file, otherwise in the user's data folder.
const UnicodeString& AlarmFilePath();

class TAlarmDataFile final : public TLumXmlFile {
public:
    TAlarmDataFile();
    ~TAlarmDataFile() override;

    // The alarms come from the file as it is parsed (RecordList); GetData moves them into
    // Items and raises the error of the first that did not read.
    void GetData() override;
    // Makes sure of the settings and the list element; the save then writes the alarms from
    // Items.
    void SetData() override;
    platform::XmlRecordList* RecordList() override;
    // Reads the alarm elements from FirstNode to its last sibling into Items. An element
    // that cannot be read stops the reading with an error that begins "读取定时列表出错 - N"
    // (N its 1-based position) and goes on to name the field, the file and the line; the
    // alarms before it stay in Items.
    void ReadAlarms(XmlNodePtr FirstNode);

    std::unique_ptr<lum::TItems<TAlarmData>> Items;

private:
    class TAlarmRecords;
    std::unique_ptr<TAlarmRecords> FRecords;
};
