// The debug log writes the time of day in the locale's long time format without a time-zone
// field, wherever the locale puts that field. Run once per locale, with the expected time
// text of 05:06:07 in EXPECTED_LOG_TIME.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "FakeBackend.h"
#include "lum/Lumbase.h"

namespace {

TEST(WriteLog, TheTimeHasTheLocalesLongFormatWithoutItsZone) {
    testsupport::ScopedFakeBackend clock;
    clock->Now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString log = lum::GetAppPath() + "debug_log.txt";
    QFile::remove(log);
    lum::WriteLog("来源", "消息");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = FromAnsi(file.readAll());
    file.close();
    QFile::remove(log);

    const QRegularExpressionMatch time =
        QRegularExpression("\r\ntime: \\S+ (.*)\r\nfrom: ").match(text);
    ASSERT_TRUE(time.hasMatch()) << text.toStdString();
    EXPECT_EQ(time.captured(1), qEnvironmentVariable("EXPECTED_LOG_TIME"));
}

}  // namespace
