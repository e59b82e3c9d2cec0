// The main window's online start-up against the reference site on 127.0.0.1: probes while
// the site is away, then, once it answers, one banner load and one update check.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include "GuiTestSupport.h"
#include "app/Itssys.h"
#include "lum/LumAdImage.h"

using namespace guitest;

namespace {

// A port that was free a moment ago: the site is started on it only later in the test.
int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QStringList LoggedRequests(const QString& logFile) {
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(OnlineStartup, ProbesUntilTheSiteAnswersThenLoadsTheBannerAndChecksOnce) {
    const int port = FreePort();
    const QString siteUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    // The product constants are fixed on first use: this test's executable touches them
    // first here.
    qputenv("CHENGCHUAN_SITE_URL", siteUrl.toUtf8());
    ASSERT_EQ(ProductConstants().SiteUrl, siteUrl);

    MainFormFixture fixture;
    fixture.Fake->DefaultAnswer = false;  // the update question is answered with Cancel
    TMainFormSettings settings;
    settings.AlarmFileName = fixture.FilePath;
    settings.TrayAvailable = [] { return false; };
    settings.AdTimerInterval = 100;
    TMainForm form(settings);
    form.show();
    auto* banner = Child<TLumAdImage>(&form, "LumAdImage1");
    EXPECT_EQ(banner->geometry(), QRect(285, 11, 220, 60));

    QTest::qWait(600);  // several probes, none of which reaches anything
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(fixture.Fake->Boxes.empty());

    const QString log = fixture.Folder.filePath("site.log");
    QProcess site;
    site.start(QStringLiteral(SITE_PROGRAM), {"--root", QStringLiteral(SITE_DATA_FOLDER), "--port",
                                              QString::number(port), "--log", log});
    ASSERT_TRUE(site.waitForReadyRead(10000));

    QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.Fake->Boxes.size(), size_t(1), 20000);
    EXPECT_EQ(fixture.Fake->Boxes[0].Text, "有新版本软件是否查看？");
    EXPECT_EQ(fixture.Fake->Boxes[0].Caption, "询问");
    QTest::qWait(1000);  // no further probe, configuration or check may follow

    const QStringList requests = LoggedRequests(log);
    EXPECT_EQ(requests.filter("ad_cfg.php").size(), 1) << requests.join('\n').toStdString();
    EXPECT_EQ(requests.filter("ver.php").size(), 1) << requests.join('\n').toStdString();
    EXPECT_TRUE(requests.contains("GET /ver.php?id=zimo_ticker&&ver=2011-06-18"))
        << requests.join('\n').toStdString();
    EXPECT_TRUE(fixture.Fake->Opens.empty());  // Cancel: the site is not opened
    site.terminate();
    site.waitForFinished();
}

}  // namespace
