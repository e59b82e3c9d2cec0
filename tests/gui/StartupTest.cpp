// Start-up: the hidden start rule, the product constants, the single running instance and
// the application's look.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include "app/HiddenStart.h"
#include "app/Itssys.h"
#include "app/SingleInstance.h"
#include "app/SkinCtrlDM.h"
#include "platform/StartupInfo.h"

namespace {

struct HiddenStartCase {
    const char* Arguments;
    int ShowCommand;
    bool Hidden;
};

TEST(HiddenStart, NeedsAnArgumentBeginningWithOneAndAShowCommandAboveOne) {
    const HiddenStartCase cases[] = {
        {"1", platform::ShowCommandDefault, true},      // start at login, Linux and most starts
        {"1", platform::ShowCommandMinNoActive, true},  //
        {"1", 2, true},                                 // SW_SHOWMINIMIZED
        {"10", platform::ShowCommandDefault, true},     // only the first character counts
        {"1x", platform::ShowCommandDefault, true},
        {"12 more", platform::ShowCommandDefault, true},
        {"1", platform::ShowCommandNormal, false},
        {"1", platform::ShowCommandHide, false},
        {"", platform::ShowCommandDefault, false},
        {"0", platform::ShowCommandDefault, false},
        {"2", platform::ShowCommandDefault, false},
        {" 1", platform::ShowCommandDefault, false},
        {"-1", platform::ShowCommandDefault, false},
    };
    for (const HiddenStartCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.Arguments << "\" " << c.ShowCommand);
        EXPECT_EQ(IsHiddenStart(QString::fromUtf8(c.Arguments), c.ShowCommand), c.Hidden);
    }
}

TEST(HiddenStart, LinuxStartsCountAsTheDefaultShowCommand) {
    const platform::StartupInfo info = platform::CurrentStartupInfo();
    EXPECT_EQ(info.ShowCommand, platform::ShowCommandDefault);
    EXPECT_EQ(info.ArgumentText, QCoreApplication::arguments().mid(1).join(' '));
}

TEST(ProductConstants, AreDerivedFromTheSiteAndMailAddress) {
    TProductSettings settings;
    settings.SiteUrl = "https://timer.example/";
    settings.MailAddress = "a@b.example";
    const TProductConstants c = MakeProductConstants(settings);
    EXPECT_EQ(c.ProductId, "zimo_ticker");
    EXPECT_EQ(c.SiteUrl, "https://timer.example/");
    EXPECT_EQ(c.AdConfigUrl, "https://timer.example/ad/ad_cfg.php?id=zimo_ticker");
    EXPECT_EQ(c.VersionText, "V2.1.0");
    EXPECT_EQ(c.UpdateDateText, "2011-06-18");
    EXPECT_EQ(c.MailToUrl, "mailto:a@b.example");
    EXPECT_EQ(c.CheckUpdateId, "zimo_ticker");
    EXPECT_EQ(c.CheckUpdateVersion, "2011-06-18");
    EXPECT_EQ(c.CheckUpdateUrl, "https://timer.example/ver.php");
    EXPECT_EQ(c.CheckUpdateGoto, "https://timer.example/");
}

TEST(ProductConstants, TheBuiltInSiteLiesUnderTheReservedExampleDomain) {
    const TProductSettings settings;
    EXPECT_TRUE(IsValidSiteUrl(settings.SiteUrl));
    EXPECT_TRUE(QUrl(settings.SiteUrl).host().endsWith(".example"));
    EXPECT_TRUE(settings.MailAddress.endsWith(".example"));
}

TEST(ProductConstants, TheSiteAddressFromTheEnvironmentMustBeAbsoluteHttpEndingInSlash) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080/", true}, {"https://timer.example/base/", true},
        {"HTTP://Timer.Example/", true},  {"http://127.0.0.1:8080", false},
        {"ftp://timer.example/", false},  {"timer.example/", false},
        {"/local/path/", false},          {"http:///", false},
        {"http://a b/", false},           {"", false},
    };
    const QByteArray previous = qgetenv("CHENGCHUAN_SITE_URL");
    const QString builtIn = TProductSettings().SiteUrl;
    for (const auto& [address, valid] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(IsValidSiteUrl(address), valid);
        qputenv("CHENGCHUAN_SITE_URL", address);
        EXPECT_EQ(ProductSettingsFromEnvironment().SiteUrl, valid ? QString(address) : builtIn);
    }
    qunsetenv("CHENGCHUAN_SITE_URL");
    EXPECT_EQ(ProductSettingsFromEnvironment().SiteUrl, builtIn);
    if (!previous.isNull()) {
        qputenv("CHENGCHUAN_SITE_URL", previous);
    }
}

TEST(SingleInstance, ASecondStartFindsTheFirstAndAsksItToShowItsWindow) {
    const QString name = "chengchuan-test-" + QUuid::createUuid().toString(QUuid::Id128);
    TSingleInstance first(name);
    ASSERT_TRUE(first.Claim(true));
    QSignalSpy shown(&first, &TSingleInstance::ShowRequested);

    TSingleInstance hiddenSecond(name);
    EXPECT_FALSE(hiddenSecond.Claim(false));
    TSingleInstance second(name);
    EXPECT_FALSE(second.Claim(true));
    EXPECT_TRUE(shown.wait(3000) || shown.count() == 1);
    QTest::qWait(100);
    EXPECT_EQ(shown.count(), 1);  // the hidden start only looked
}

TEST(SingleInstance, TheNameIsTakenOverWhenItsOwnerHasGone) {
    const QString name = "chengchuan-test-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        TSingleInstance first(name);
        ASSERT_TRUE(first.Claim(false));
    }
    TSingleInstance next(name);
    EXPECT_TRUE(next.Claim(false));
    EXPECT_TRUE(TSingleInstance::UserServerName().startsWith("chengchuan-timer-"));
}

TEST(Skin, BoxesReadInChineseWithTheCharmStyleAndTheProgramIcon) {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    {
        TSkinCtrlModule skin(*application);
        EXPECT_TRUE(skin.HasChineseTexts());
        EXPECT_FALSE(application->styleSheet().isEmpty());
        EXPECT_EQ(application->styleSheet(), TSkinCtrlModule::CharmStyleSheet());
        EXPECT_FALSE(QApplication::windowIcon().isNull());
        QMessageBox box(QMessageBox::Information, "标题", "文本",
                        QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "确定");
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "取消");
    }
    EXPECT_TRUE(application->styleSheet().isEmpty());
    QMessageBox box(QMessageBox::Information, "", "", QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "OK");
}

}  // namespace
