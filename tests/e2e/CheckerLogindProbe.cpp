// A checker whose power-off goes to logind, for the test that has logind refuse it on a mock
// system bus. The clock reads the alarm's second; everything else of the system is a stub.
// Prints each notice the checker gives, then whether the alarm is still switched on in the
// file. Refuses to run against anything but a bus the test set up.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "alarm/Alarm.h"
#include "alarm/AlarmFileChange.h"
#include "platform/DateTimeText.h"
#include "platform/SystemActions.h"
#include "platform/SystemBackend.h"

namespace {

const QDateTime Due(QDate(2026, 12, 12), QTime(12, 30, 0));

class LogindOnlyBackend final : public platform::SystemBackend {
public:
    bool ShowBox(platform::BoxKind, const QString&, const QString&, QWidget*) override {
        return false;
    }
    platform::SystemResult RequestPower(platform::PowerAction action, bool force) override {
        return platform::RequestPower(action, force);
    }
    platform::SystemResult OpenTarget(const QString&, const QString&, const QString&) override {
        return {false, QStringLiteral("not in this test")};
    }
    std::optional<QString> ReadRunEntry(const QString&) override { return std::nullopt; }
    void WriteRunEntry(const QString&, const QString&) override {}
    void DeleteRunEntry(const QString&) override {}
    QDateTime CurrentDateTime() override { return Due; }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS") ||
        qgetenv("CHENGCHUAN_MOCK_SYSTEM_BUS") != "1") {
        std::fprintf(stderr, "usage: CHENGCHUAN_MOCK_SYSTEM_BUS=1 DBUS_SYSTEM_BUS_ADDRESS=... %s\n",
                     argv[0]);
        return 2;
    }
    platform::InstallBackend(std::make_unique<LogindOnlyBackend>());
    platform::SetShortDateFormat(QStringLiteral("yyyy/M/d"));
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("AlarmData.xml"));
    ChangeAlarmFile(fileName, [](lum::TItems<TAlarmData>& items) {
        auto* alarm = new TAlarmData;
        alarm->Date = QStringLiteral("2026/12/12");
        alarm->Time = QStringLiteral("12:30:00");
        alarm->Action = actPowerOff;
        alarm->AutoRemove = false;
        alarm->EnabledHint = false;
        items.Add(alarm);
    });

    TAlarm checker;
    checker.DataFile->FileName = fileName;
    checker.OnError = [](const QString& message) {
        std::printf("notice: %s\n", message.simplified().toUtf8().constData());
    };
    checker.LoadAlarms();
    checker.Check();
    const TAlarmData saved = *ReadAlarmFile(fileName)->Items->GetItem(0);
    std::printf("enabled: %s\n", saved.Enabled ? "true" : "false");
    return 0;
}
