// The tray icon's hint: the date and time, and under it the next alarm and the time left.

#include <gtest/gtest.h>

#include <QSystemTrayIcon>
#include <QTimer>

#include "AlarmFixtures.h"
#include "GuiTestSupport.h"
#include "app/NextAlarmHint.h"

using namespace guitest;
using testsupport::MakeAlarm;

namespace {

// Fixed reference moment: every case in the first test measures its time left from it, and the
// second test sets the fake clock to it before the form is built.
const QDateTime Now(QDate(2026, 12, 12), QTime(12, 30, 0));

// The table shows the rounding: a remainder under a minute is dropped (59 min 59 s reads 59 分),
// hours and minutes show together, days show only with hours, a zero part is left out (400 天), and
// a date in another year gains its year (2027-01-01).
TEST(NextAlarmHint, SaysWhenAndHowLongUntil) {
    const struct {
        QDateTime Next;
        const char* Line;
    } cases[] = {
        {Now.addSecs(1), "下一个：12-12 12:30（还有不到 1 分）"},
        {Now.addSecs(59), "下一个：12-12 12:30（还有不到 1 分）"},
        {Now.addSecs(60), "下一个：12-12 12:31（还有 1 分）"},
        {Now.addSecs(5 * 60 + 30), "下一个：12-12 12:35（还有 5 分）"},
        {Now.addSecs(59 * 60 + 59), "下一个：12-12 13:29（还有 59 分）"},
        {Now.addSecs(3600), "下一个：12-12 13:30（还有 1 小时）"},
        {Now.addSecs(3 * 3600 + 12 * 60), "下一个：12-12 15:42（还有 3 小时 12 分）"},
        {Now.addSecs(23 * 3600 + 59 * 60), "下一个：12-13 12:29（还有 23 小时 59 分）"},
        {Now.addDays(1), "下一个：12-13 12:30（还有 1 天）"},
        {Now.addDays(2).addSecs(3 * 3600 + 59 * 60), "下一个：12-14 16:29（还有 2 天 3 小时）"},
        {QDateTime(QDate(2027, 1, 1), QTime(8, 0)), "下一个：2027-01-01 08:00（还有 19 天 19 小时）"},
        {Now.addDays(400), "下一个：2028-01-16 12:30（还有 400 天）"},
        // Moments come in UTC from the checker and are shown in local time.
        {Now.addSecs(3600).toUTC(), "下一个：12-12 13:30（还有 1 小时）"},
    };
    // Each case prints its moment in ISO form when it fails, so a wrong line can be traced to its
    // row.
    for (const auto& c : cases) {
        EXPECT_EQ(NextAlarmLine(c.Next, Now), QString::fromUtf8(c.Line))
            << c.Next.toString(Qt::ISODate).toStdString();
    }
    // With no next alarm the hint shows a fixed line and no time left.
    EXPECT_EQ(NextAlarmLine(std::nullopt, Now), "没有待执行的定时");
}

// The hint is the tooltip of the tray icon found by its object name.
QString TrayHint(const TMainForm& form) {
    return Child<QSystemTrayIcon>(&form, "trycn1")->toolTip();
}

// The written list is deliberately out of order, so the hint must pick the earliest enabled alarm
// and not the first one in the file.
TEST(NextAlarmHint, FollowsTheListAndTheClock) {
    MainFormFixture fixture;
    WriteAlarms(fixture.FilePath, {MakeAlarm("2026/12/12", "15:42:00", actNone, true),
                                   MakeAlarm("2026/12/12", "13:00:00", actNone, true),
                                   MakeAlarm("2026/12/12", "12:45:00", actNone, true)});
    // This disabled alarm comes before every other one, but it is written only later, to show that
    // a disabled alarm is skipped even when it is the soonest.
    TAlarmData off = MakeAlarm("2026/12/12", "12:40:00", actNone, true);
    off.Enabled = false;
    // The clock is set before the form is built, so the first hint is computed at 12:30.
    fixture.Fake->Now = Now;
    const auto form = fixture.MakeForm();
    // 12:45 is the earliest of the three enabled alarms, 15 minutes after 12:30.
    EXPECT_EQ(TrayHint(*form), "2026-12-12 12:30\n下一个：12-12 12:45（还有 15 分）");

    // The minute's wake of the checker.
    fixture.Fake->Now = Now.addSecs(60);
    // The timer's timeout is invoked directly rather than waited for; the direct connection means
    // the hint has already changed when the next line reads it.
    QMetaObject::invokeMethod(Child<QTimer>(form.get(), "tmrGetTime"), "timeout",
                              Qt::DirectConnection);
    EXPECT_EQ(TrayHint(*form), "2026-12-12 12:31\n下一个：12-12 12:45（还有 14 分）");

    // A change of the list, with a disabled alarm that comes sooner.
    WriteAlarms(fixture.FilePath, {off, MakeAlarm("2026/12/12", "15:42:00", actNone, true)});
    // RefreshList rereads the file, and the hint is recomputed from the new list.
    form->RefreshList();
    EXPECT_EQ(TrayHint(*form), "2026-12-12 12:31\n下一个：12-12 15:42（还有 3 小时 11 分）");

    // With only the disabled alarm left, nothing is pending.
    WriteAlarms(fixture.FilePath, {off});
    form->RefreshList();
    EXPECT_EQ(TrayHint(*form), "2026-12-12 12:31\n没有待执行的定时");
}

}  // namespace
