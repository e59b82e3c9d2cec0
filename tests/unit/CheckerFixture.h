#pragma once

// A checker on an alarm file of its own in a temporary folder, with the fake system and a
// clock that only the test moves; what the checker reports is collected.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AlarmFixtures.h"
#include "FakeBackend.h"
#include "alarm/Alarm.h"
#include "platform/DateTimeText.h"

namespace testsupport {

class CheckerFixture : public ::testing::Test {
protected:
    static inline const QDate Today{2026, 12, 12};

    CheckerFixture() {
        platform::SetShortDateFormat("yyyy/M/d");
        checker.DataFile->FileName = dir.filePath("AlarmData.xml");
        checker.OnError = [this](const QString& message) { errors << message; };
        checker.OnMissed = [this](const std::vector<TMissedAlarm>& list) { missed.push_back(list); };
    }
    ~CheckerFixture() override { platform::SetShortDateFormat(QString()); }

    QString FileName() const { return checker.DataFile->FileName; }
    void Write(const QList<TAlarmData>& alarms) {
        QStringList elements;
        for (const TAlarmData& alarm : alarms) {
            elements << AlarmElement(alarm);
        }
        WriteFile(FileName(), AlarmFileBytes(elements));
    }
    void Load(const QList<TAlarmData>& alarms) {
        Write(alarms);
        checker.LoadAlarms();
    }
    void TickAt(const QDateTime& moment) {
        fake->Now = moment;
        ASSERT_FALSE(checker.Busy);
        checker.Check();
        EXPECT_FALSE(checker.Busy);
    }
    void TickAt(QTime time) { TickAt(QDateTime(Today, time)); }
    // The alarms as the file on disk now holds them.
    QList<TAlarmData> OnDisk() const {
        TAlarmDataFile file;
        file.FileName = FileName();
        file.Load();
        QList<TAlarmData> alarms;
        for (int i = 0; i < file.Items->GetCount(); ++i) {
            alarms << *file.Items->GetItem(i);
        }
        return alarms;
    }

    ScopedFakeBackend fake;
    QTemporaryDir dir;
    TAlarm checker;
    QStringList errors;
    std::vector<std::vector<TMissedAlarm>> missed;
};

}  // namespace testsupport
