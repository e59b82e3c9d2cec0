// The reminder box on the real desktop backend: what it says under the reminder, and the keys
// it ignores so that typing meant for another program neither dismisses it nor reaches the
// window behind it.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "AlarmFixtures.h"
#include "GuiTestSupport.h"
#include "alarm/ReminderDetails.h"
#include "lum/Lumbase.h"
#include "platform/BoxKeyGuard.h"
#include "platform/DesktopBackend.h"

using namespace guitest;
using testsupport::MakeAlarm;

namespace {

TEST(ReminderDetails, NameTheTimeAndWhatOkWillDo) {
    const struct {
        TAlarmAction Action;
        const char* Path;
        const char* Details;
    } cases[] = {
        {actNone, "", "定时：2027/1/1 08:00:00"},
        {actPowerOff, "", "定时：2027/1/1 08:00:00\n确定后将关机。"},
        {actRestart, "", "定时：2027/1/1 08:00:00\n确定后将重启计算机。"},
        {actLogOff, "", "定时：2027/1/1 08:00:00\n确定后将注销用户。"},
        {actOpenAddress, "http://127.0.0.1/", "定时：2027/1/1 08:00:00\n确定后将打开 http://127.0.0.1/。"},
        {actOpenFile, "/usr/bin/true", "定时：2027/1/1 08:00:00\n确定后将打开 /usr/bin/true。"},
        {TAlarmAction(9), "/usr/bin/true", "定时：2027/1/1 08:00:00"},  // does nothing
    };
    for (const auto& c : cases) {
        TAlarmData alarm = MakeAlarm("2027/1/1", "08:00:00", c.Action);
        alarm.Path = QString::fromUtf8(c.Path);
        EXPECT_EQ(ReminderDetails(alarm), QString::fromUtf8(c.Details)) << int(c.Action);
    }
}

// The real backend's boxes, on a clock the test moves.
class DesktopBox : public ::testing::Test {
protected:
    DesktopBox()
        : Previous(platform::InstallBackend(
              std::make_unique<platform::DesktopBackend>([this] { return Clock; }))) {}
    ~DesktopBox() override {
        // The guards still quiet would read this test's clock.
        qDeleteAll(qApp->findChildren<platform::BoxKeyGuard*>(Qt::FindDirectChildrenOnly));
        platform::InstallBackend(std::move(Previous));
    }

    // Asks the reminder; `inside` runs on the open box.
    bool Remind(const std::function<void(QMessageBox*)>& inside) {
        WhenModalShows<QMessageBox>([inside](QMessageBox* box) { inside(box); });
        return lum::ReminderBox(QStringLiteral("时间到!"), QStringLiteral("定时：2027/1/1 08:00:00"),
                                QStringLiteral("澄川定时器"));
    }
    // Keys as typing for another program would send them: to whatever has the focus.
    static void Type(QMessageBox* box, std::initializer_list<Qt::Key> keys) {
        for (const Qt::Key key : keys) {
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(focus, key);
        }
    }

    qint64 Clock = 50'000;
    std::unique_ptr<platform::SystemBackend> Previous;
};

TEST_F(DesktopBox, ShowsTheDetailsUnderTheTextAndKeepsTheTitleWhole) {
    EXPECT_FALSE(Remind([](QMessageBox* box) {
        EXPECT_EQ(box->text(), "时间到!");
        EXPECT_EQ(box->informativeText(), "定时：2027/1/1 08:00:00");
        EXPECT_EQ(box->windowTitle(), "澄川定时器");
        EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()) + 100);
        box->reject();
    }));
}

TEST_F(DesktopBox, KeysInItsFirstSecondDoNothing) {
    bool stillOpen = false;
    EXPECT_FALSE(Remind([this, &stillOpen](QMessageBox* box) {
        Clock += 200;
        Type(box, {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Space});
        Clock += 790;  // 990 ms after it showed
        Type(box, {Qt::Key_Escape, Qt::Key_Return});
        QCoreApplication::processEvents();
        stillOpen = box->isVisible();
        Clock += 10;
        Type(box, {Qt::Key_Escape});
    }));
    EXPECT_TRUE(stillOpen);
}

TEST_F(DesktopBox, AfterItsFirstSecondKeysAnswerAndTheMouseAlways) {
    // Enter without moving the focus is Cancel; Tab to OK, then Enter, is OK.
    EXPECT_FALSE(Remind([this](QMessageBox* box) {
        Clock += 1000;
        Type(box, {Qt::Key_Return});
    }));
    EXPECT_TRUE(Remind([this](QMessageBox* box) {
        Clock += 1500;
        box->button(QMessageBox::Ok)->setFocus();
        Type(box, {Qt::Key_Return});
    }));
    EXPECT_TRUE(Remind([this](QMessageBox* box) {
        Clock += 10;
        Click(box->button(QMessageBox::Ok));
    }));
}

// What is typed just after the box closes goes nowhere; a second later keys work again.
TEST_F(DesktopBox, KeysRightAfterItClosesReachNoWindow) {
    QLineEdit behind;
    behind.show();
    EXPECT_FALSE(Remind([this](QMessageBox* box) {
        Clock += 1200;
        Type(box, {Qt::Key_Escape});
    }));
    Clock += 300;
    QTest::keyClicks(&behind, "ab ");
    EXPECT_EQ(behind.text(), "");
    Clock += platform::BoxKeyGuard::QuietMSecs;
    QTest::keyClicks(&behind, "cd");
    EXPECT_EQ(behind.text(), "cd");
}

}  // namespace
