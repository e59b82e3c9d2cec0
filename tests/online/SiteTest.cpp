#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "AlarmFixtures.h"
#include "FakeBackend.h"
#include "lum/LumAdImage.h"
#include "lum/LumCheckUpdate.h"
#include "lum/Lumbase.h"
#include "site/SiteContent.h"

using site::SiteContent;
using testsupport::ReadFile;
using testsupport::ScopedFakeBackend;
using testsupport::WriteFile;

namespace {

// A data folder of one product released on 2011-07-01, with a banner configuration.
struct SiteFolder {
    QTemporaryDir Root;
    SiteFolder() {
        QDir(Root.path()).mkpath("ad");
        WriteFile(Root.filePath("products.ini"),
                  "[zimo_ticker]\nrelease_date=2011-07-01\n[broken]\nrelease_date=July\n");
        WriteFile(Root.filePath("ad/zimo_ticker.ini"),
                  "[set]\nflag=qxad\ncount=1\n[ad0]\nimage_url={{site}}a.jpg\nlink_url={{site}}\n");
    }
    SiteContent Content() const { return SiteContent(Root.path().toStdString()); }
};

TEST(SiteContent, AnswersOneOnlyForAReleaseLaterThanTheAskedDate) {
    SiteFolder folder;
    const SiteContent content = folder.Content();
    struct Case {
        const char* Id;
        const char* Version;
        const char* Expected;
    };
    const Case cases[] = {
        {"zimo_ticker", "2011-06-18", "1"}, {"zimo_ticker", "2011-07-01", "0"},
        {"zimo_ticker", "2012-01-01", "0"}, {"zimo_ticker", "2011-6-18", "0"},
        {"zimo_ticker", "", "0"},           {"other", "2000-01-01", "0"},
        {"broken", "2000-01-01", "0"},      {"../products", "2000-01-01", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(content.VersionReply(c.Id, c.Version), c.Expected) << c.Id << " " << c.Version;
    }
}

TEST(SiteContent, ServesTheProductsConfigurationWithItsOwnAddressFilledIn) {
    SiteFolder folder;
    const SiteContent content = folder.Content();
    const auto config = content.AdConfig("zimo_ticker", "http://127.0.0.1:8080/");
    ASSERT_TRUE(config);
    EXPECT_NE(config->find("image_url=http://127.0.0.1:8080/a.jpg"), std::string::npos);
    EXPECT_NE(config->find("link_url=http://127.0.0.1:8080/\n"), std::string::npos);
    for (const char* id : {"unknown", "../products", "", ".hidden", "a/b", "zimo_ticker.ini"}) {
        EXPECT_FALSE(content.AdConfig(id, "http://x/")) << id;
    }
}

TEST(SiteContent, ReadsDatesAndQueriesStrictly) {
    EXPECT_EQ(SiteContent::ParseDate("2011-06-18"), 20110618);
    for (const char* text :
         {"2011-02-30", "2011-13-01", "2011/06/18", "11-06-18", "2011-06-1x", " 2011-06-18"}) {
        EXPECT_FALSE(SiteContent::ParseDate(text)) << text;
    }
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(site::ParseQuery("id=zimo_ticker&&ver=2011-06-18"),
              Pairs({{"id", "zimo_ticker"}, {"ver", "2011-06-18"}}));
    EXPECT_EQ(site::ParseQuery("&a&b=&=c"), Pairs({{"a", ""}, {"b", ""}, {"", "c"}}));
    EXPECT_EQ(site::QueryValue("id=a%20b&id=second", "id"), "a%20b");
    EXPECT_EQ(site::QueryValue("", "id"), "");
}

TEST(SiteContent, RefusesAFolderThatIsNoFolder) {
    EXPECT_THROW(SiteContent("/no/such/folder/anywhere"), std::runtime_error);
}

// --- the program ---

// Runs chengchuan-site on a free port of 127.0.0.1 for the duration of a test.
class RunningSite final {
public:
    RunningSite(const QString& root, const QString& logFile) {
        process_.start(SITE_PROGRAM, {"--root", root, "--port", "0", "--log", logFile});
        if (process_.waitForReadyRead(10000)) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            const auto match =
                QRegularExpression("^listening on (http://127\\.0\\.0\\.1:\\d+/)$").match(line);
            if (match.hasMatch()) {
                base_ = match.captured(1);
            }
        }
    }
    ~RunningSite() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QString Base() const { return base_; }
    // Asks the site to end (SIGTERM) and returns its exit code.
    int Stop() {
        process_.terminate();
        process_.waitForFinished(10000);
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    QProcess process_;
    QString base_;
};

QStringList LogLines(const QString& path) {
    return QString::fromUtf8(ReadFile(path)).split('\n', Qt::SkipEmptyParts);
}

TEST(SiteProgram, ServesTheBannerAndTheUpdateCheckAndLogsEveryRequestInOrder) {
    ScopedFakeBackend fake;
    fake->Answers = {false};
    QTemporaryDir logs;
    const QString logFile = logs.filePath("requests.log");
    RunningSite site(SITE_DATA_FOLDER, logFile);
    ASSERT_FALSE(site.Base().isEmpty()) << "the site did not say where it listens";

    EXPECT_TRUE(lum::CheckNetPass(site.Base()));

    TLumAdImageDates dates;
    dates.SetUrl(site.Base() + "ad/ad_cfg.php?id=zimo_ticker");
    dates.Execute();
    ASSERT_EQ(dates.GetCount(), 2);
    EXPECT_NE(dates.GetItem(0)->Graphic(), nullptr);
    EXPECT_NE(dates.GetItem(1)->Graphic(), nullptr);
    EXPECT_EQ(dates.GetItem(1)->AdDate().ImageFormat, "gif");

    TLumCheckUpdate check;
    check.ID = "zimo_ticker";
    check.Version = "2011-06-18";
    check.Url = site.Base() + "ver.php";
    check.Goto = site.Base();
    QSignalSpy checked(&check, &TLumCheckUpdate::Checked);
    check.Execute();
    ASSERT_TRUE(checked.wait(15000));
    EXPECT_TRUE(checked.front().front().toBool());
    ASSERT_EQ(fake->Boxes.size(), 1u);

    EXPECT_EQ(site.Stop(), 0);
    EXPECT_EQ(LogLines(logFile), QStringList({
                                     "GET /ad/ad_cfg.php?id=zimo_ticker",
                                     "GET /ad/banner0.jpg",
                                     "GET /ad/banner1.gif",
                                     "GET /ver.php?id=zimo_ticker&&ver=2011-06-18",
                                 }));
}

TEST(SiteProgram, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        QStringList Arguments;
        int ExitCode;
        const char* Reason;
    };
    const Case cases[] = {
        {{}, 2, "--root is required"},
        {{"--root", SITE_DATA_FOLDER, "--port", "http"}, 2, "not a port: http"},
        {{"--root", SITE_DATA_FOLDER, "--colour"}, 2, "missing value after --colour"},
        {{"--root", "/no/such/folder"}, 1, "not a folder: /no/such/folder"},
    };
    for (const Case& c : cases) {
        QProcess process;
        process.start(SITE_PROGRAM, c.Arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), c.ExitCode) << c.Reason;
        EXPECT_TRUE(process.readAllStandardError().contains(c.Reason)) << c.Reason;
    }
}

}  // namespace
