// The missed alarms: named by their reminder texts in the notice, and listed in a window of
// their own that a click on the balloon or the tray icon opens and that keeps them until
// closed.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTreeWidget>

#include "AlarmFixtures.h"
#include "GuiTestSupport.h"
#include "alarm/LastCheckedStore.h"
#include "app/MissedAlarmsForm.h"

using namespace guitest;
using testsupport::MakeAlarm;

namespace {

TMissedAlarm Missed(int position, const QString& time, const QString& text) {
    return {position, MakeAlarm("2026/12/12", time, actPowerOff, true, true, text), false};
}

QStringList Rows(const TMissedAlarmsForm& form) {
    const auto* list = Child<QTreeWidget>(&form, "lvMissed");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column) {
            cells << list->topLevelItem(i)->text(column);
        }
        rows << cells.join(u'|');
    }
    return rows;
}

TEST(MissedAlarmsForm, GathersTheMissedAlarmsUntilClosed) {
    TMissedAlarmsForm form(nullptr);
    EXPECT_FALSE(form.Pending());
    form.ShowIfPending();
    EXPECT_FALSE(form.isVisible());  // nothing to list

    form.Add({Missed(2, "08:00:00", "喝水")});
    form.Add({Missed(5, "09:00:00", ""), Missed(6, "09:30:00", "开会")});
    EXPECT_EQ(Rows(form), QStringList({"2|2026/12/12|08:00:00|关机|喝水",
                                       "5|2026/12/12|09:00:00|关机|（无提示文本）",
                                       "6|2026/12/12|09:30:00|关机|开会"}));
    form.ShowIfPending();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());

    Click(Child<QPushButton>(&form, "btnClose"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Pending());
    form.Add({Missed(1, "10:00:00", "新的")});
    EXPECT_EQ(Rows(form), QStringList({"1|2026/12/12|10:00:00|关机|新的"}));
}

// A start after alarms came due while no program ran: the notice names each by its text, and
// a click on the balloon or on the tray icon shows them listed.
TEST(MissedAlarmsForm, TheMainWindowListsWhatItsNoticeToldOnAClick) {
    for (const bool onBalloon : {true, false}) {
        SCOPED_TRACE(onBalloon ? "balloon" : "tray icon");
        MainFormFixture fixture;
        TLastCheckedStore(fixture.FilePath, fixture.Folder.filePath("state"))
            .Write(fixture.Fake->Now.addSecs(-3600));
        WriteAlarms(fixture.FilePath,
                    {MakeAlarm("2026/12/12", "12:00:00", actNone, true, true, "交电费"),
                     MakeAlarm("2027/1/1", "00:00:00", actNone, true, true, "以后的")});
        const auto form = fixture.MakeForm();
        const QList<QMessageBox*> notices = form->findChildren<QMessageBox*>();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0]->text().contains("12:00:00  无  交电费")) << notices[0]->text().toStdString();
        EXPECT_FALSE(notices[0]->text().contains("以后的"));

        auto* missed = form->findChild<TMissedAlarmsForm*>();
        ASSERT_NE(missed, nullptr);
        EXPECT_FALSE(missed->isVisible());
        auto* tray = Child<QSystemTrayIcon>(form.get(), "trycn1");
        if (onBalloon) {
            Q_EMIT tray->messageClicked();
        } else {
            Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
        }
        EXPECT_TRUE(missed->isVisible());
        EXPECT_EQ(Rows(*missed), QStringList({"1|2026/12/12|12:00:00|无|交电费"}));
    }
}

// A repeating alarm whose occurrences passed while no program ran is named once, with its
// rule and how many passed, and the file moves on to its next occurrence without firing it.
TEST(MissedAlarmsForm, ARepeatingAlarmIsNamedOnceWithItsCount) {
    MainFormFixture fixture;  // the clock reads 2026/12/12 12:30:00
    TLastCheckedStore(fixture.FilePath, fixture.Folder.filePath("state"))
        .Write(fixture.Fake->Now.addSecs(-3600));
    TAlarmData alarm = MakeAlarm("2026/12/12", "11:40:00", actOpenFile, true, true, "喝水");
    alarm.Type = 1;
    alarm.Interval = "0:20";
    WriteAlarms(fixture.FilePath, {alarm});
    const auto form = fixture.MakeForm();
    const QList<QMessageBox*> notices = form->findChildren<QMessageBox*>();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0]->text().contains("11:40:00  文件  喝水（每隔 20 分钟，错过 3 次）"))
        << notices[0]->text().toStdString();
    auto* missed = form->findChild<TMissedAlarmsForm*>();
    ASSERT_NE(missed, nullptr);
    EXPECT_EQ(Rows(*missed),
              QStringList({"1|2026/12/12|11:40:00|文件|喝水（每隔 20 分钟，错过 3 次）"}));
    EXPECT_TRUE(fixture.Fake->Opens.empty());
    const auto storedTime = [&fixture] {
        const std::vector<TAlarmData> alarms = ReadAlarms(fixture.FilePath);
        return alarms.empty() ? QString() : alarms[0].Time;
    };
    QTRY_COMPARE(storedTime(), QString("12:40:00"));
    EXPECT_TRUE(fixture.Fake->Opens.empty());
}

}  // namespace
