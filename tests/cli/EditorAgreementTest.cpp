// An alarm added on the command line is the alarm the editor would write: loaded into the
// alarm editor and saved again with OK, every one of its twelve fields comes back unchanged
// (its repeat rule too), under the C locale's short date format and under another one.

#include <gtest/gtest.h>

#include "app/CommandLineAlarm.h"
#include "app/EditAlarmFormFM.h"
#include "platform/DateTimeText.h"

namespace {

const QDateTime Now(QDate(2026, 12, 31), QTime(23, 59, 58, 700));

TEST(EditorAgreement, TheEditorWritesBackWhatTheCommandLineWrote) {
    const struct {
        const char* DateFormat;  // empty: the system's (yyyy/M/d in the C locale)
        QStringList Arguments;
    } cases[] = {
        {"", {"--add", "--in", "90s"}},
        {"", {"--add", "--date", "2027-01-02", "--time", "8:05", "--hint", "起床", "--keep"}},
        {"", {"--add", "--time", "23:59:59", "--action", "file", "--path", "/usr/bin/true"}},
        {"",
         {"--add", "--in", "1h", "--action", "url", "--path", "https://example.org/", "--disabled",
          "--hint", ""}},
        {"dd.MM.yyyy",
         {"--add", "--date", "2027-03-04", "--time", "07:08:09", "--action", "poweroff"}},
        {"dd.MM.yyyy", {"--add", "--date", "05.06.2027", "--time", "10:00", "--action", "logoff"}},
        {"", {"--add", "--in", "10m", "--repeat", "every:1h5m"}},
        {"", {"--add", "--time", "08:00", "--repeat", "daily"}},
        {"", {"--add", "--time", "08:00", "--repeat", "weekdays"}},
        {"dd.MM.yyyy", {"--add", "--time", "08:00", "--repeat", "weekly:2,7"}},
        {"", {"--add", "--date", "2027-01-31", "--time", "08:00", "--repeat", "monthly"}},
        {"", {"--add", "--date", "2024-02-29", "--time", "08:00", "--repeat", "yearly"}},
    };
    for (const auto& c : cases) {
        const std::string label = c.Arguments.join(' ').toStdString();
        platform::SetShortDateFormat(QString::fromUtf8(c.DateFormat));
        const TAlarmData added = MakeCommandLineAlarm(ParseCommandLine(c.Arguments).Add, Now).Alarm;
        TEditAlarmForm editor(nullptr);
        TAlarmData saved = added;
        editor.LoadAlarm(&saved);
        saved = TAlarmData{};
        saved.Type = 7;  // the editor must write every field, the fixed ones included
        saved.Music = "x";
        editor.SaveAlarm(&saved);
        EXPECT_EQ(saved, added) << label << ": " << saved.Date.toStdString() << ' '
                                << saved.Time.toStdString();
    }
    platform::SetShortDateFormat({});
}

}  // namespace
