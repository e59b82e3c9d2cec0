/*
 * Tests the advertisement loader and banner against a local HTTP server. TLumAdImageDates reads an
 * INI configuration, checks its flag and count, then downloads and decodes each picture in turn;
 * TLumAdImage runs that load on a worker and rotates the pictures on a timer. BannerSite serves
 * two pictures plus a configuration written by Config, and LoadDates runs one load synchronously
 * on the test thread. The tests pin the request order, the download budget of each load, the size
 * and memory limits on pictures, link filtering on click and the banner's timer states.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <iostream>

#include "FakeBackend.h"
#include "LocalHttpServer.h"
#include "TestPictures.h"
#include "lum/LumAdImage.h"
#include "lum/LumThread.h"
#include "platform/HttpGet.h"

using onlinetest::LocalHttpServer;
using testsupport::ScopedFakeBackend;

namespace {

// The sizes at which the site's two pictures are encoded; decoded sizes are compared against them.
const QSize JpegSize(40, 20);
const QSize GifSize(30, 10);

std::string Bytes(const QByteArray& bytes) {
    return bytes.toStdString();
}

// One advertisement section; "{{site}}" in a text stands for the test server's address.
struct Ad {
    std::string Section;
    std::string ImageUrl;
    std::string Format;
    std::string Link = "http://127.0.0.1/page";
};

// Builds the INI text: a [set] section with flag and count, then one section per ad with image
// URL, format, file name Section + ".file", link and text. count is written as given, so it can
// differ from the number of sections.
std::string Config(const std::vector<Ad>& ads, int count, const std::string& flag = "qxad") {
    std::string text = "[set]\nflag=" + flag + "\ncount=" + std::to_string(count) + "\n";
    for (const Ad& ad : ads) {
        text += "[" + ad.Section + "]\nimage_url=" + ad.ImageUrl + "\nimage_format=" + ad.Format +
                "\nfile_name=" + ad.Section + ".file\nlink_url=" + ad.Link + "\ntext=广告 " +
                ad.Section + "\n";
    }
    return text;
}

// A site with a JPEG and a GIF, and a configuration route that each test fills in.
struct BannerSite {
    LocalHttpServer Server;
    BannerSite() {
        Server.Serve("/a.jpg", Bytes(onlinetest::JpegBytes(JpegSize, Qt::red)));
        Server.Serve("/b.gif", Bytes(onlinetest::GifBytes(GifSize, Qt::blue)));
    }
    std::string Url(const char* path) const { return Server.Url(path).toStdString(); }
    // The query string is part of the request line the server records, as ConfigThenBothPictures
    // shows.
    QString ConfigUrl() const { return Server.Url("ad/ad_cfg.php?id=zimo_ticker"); }
    void ServeConfig(const std::string& config) {
        Server.Serve("/ad/ad_cfg.php", config, 200, "text/plain");
    }
    // Serves the configuration of these sections and starts serving.
    void Start(const std::vector<Ad>& ads, int count, const std::string& flag = "qxad") {
        ServeConfig(Config(ads, count, flag));
        Server.Start();
    }
    std::vector<Ad> JpegThenGif() const {
        return {{"ad0", Url("a.jpg"), "jpg"}, {"ad1", Url("b.gif"), "gif"}};
    }
};

// The requests of a complete load, in order: the configuration first, then the pictures in section
// order.
const QStringList ConfigThenBothPictures = {"GET /ad/ad_cfg.php?id=zimo_ticker", "GET /a.jpg",
                                            "GET /b.gif"};

// Loads the configuration on this thread, as the worker does.
std::unique_ptr<TLumAdImageDates> LoadDates(const QString& url) {
    auto dates = std::make_unique<TLumAdImageDates>();
    dates->SetUrl(url);
    dates->Execute();
    return dates;
}

// An empty QSize means the entry has no decoded picture.
QSize PictureSize(const TLumAdImageDates& dates, int index) {
    const QImage* graphic = dates.GetItem(index)->Graphic();
    return graphic ? graphic->size() : QSize();
}

// The pictures are fetched one after another in section order after the configuration, and each
// entry keeps its own section's text and file name.
TEST(TLumAdImageDates, LoadsEachPictureInTurnAfterTheConfiguration) {
    BannerSite site;
    site.Start(site.JpegThenGif(), 2);
    const auto dates = LoadDates(site.ConfigUrl());
    ASSERT_EQ(dates->GetCount(), 2);
    EXPECT_EQ(PictureSize(*dates, 0), JpegSize);
    EXPECT_EQ(PictureSize(*dates, 1), GifSize);
    EXPECT_EQ(dates->GetItem(1)->AdDate().Text, "广告 ad1");
    EXPECT_EQ(dates->GetItem(1)->AdDate().FileName, "ad1.file");
    EXPECT_EQ(site.Server.Requests(), ConfigThenBothPictures);
}

// With count 3 and only sections ad0 and ad2, index 1 gets an entry with every field empty and no
// picture, and no request is made for it. Its neighbours still load, and the format GIF in
// capitals still decodes.
TEST(TLumAdImageDates, AMissingSectionStillGivesAnEmptyEntry) {
    BannerSite site;
    site.Start({{"ad0", site.Url("a.jpg"), "jpg"}, {"ad2", site.Url("b.gif"), "GIF"}}, 3);
    const auto dates = LoadDates(site.ConfigUrl());
    ASSERT_EQ(dates->GetCount(), 3);
    const TLumAdDate& missing = dates->GetItem(1)->AdDate();
    EXPECT_TRUE(missing.ImageUrl.isEmpty() && missing.ImageFormat.isEmpty() &&
                missing.FileName.isEmpty() && missing.LinkUrl.isEmpty() && missing.Text.isEmpty());
    EXPECT_EQ(dates->GetItem(1)->Graphic(), nullptr);
    EXPECT_EQ(PictureSize(*dates, 2), GifSize);
    EXPECT_EQ(site.Server.Requests(), ConfigThenBothPictures);
}

// The flag must be exactly qxad inside [set]. Other letter cases, a missing flag, a flag in
// another section or text that is not INI at all leave the two entries of the earlier good
// configuration in place.
TEST(TLumAdImageDates, AConfigurationWithoutTheExactFlagLeavesTheListAlone) {
    platform::IniFile good;
    good.SetText("[set]\nflag=qxad\ncount=2\n");
    const char* foreign[] = {"[set]\nflag=QXAD\ncount=1\n", "[set]\nflag=Qxad\ncount=1\n",
                             "[set]\ncount=1\n", "[other]\nflag=qxad\ncount=1\n",
                             "<html>404</html>\n"};
    for (const char* text : foreign) {
        TLumAdImageDates dates;
        dates.AddItems(good);
        ASSERT_EQ(dates.GetCount(), 2);
        platform::IniFile ini;
        ini.SetText(text);
        dates.AddItems(ini);
        EXPECT_EQ(dates.GetCount(), 2) << text;
    }
}

TEST(TLumAdImageDates, CountsThatAreNoCountsGiveAnEmptyList) {
    // A zero, negative, non-numeric or empty count clears the list, even after an earlier load
    // gave one entry.
    for (const char* count : {"0", "-3", "many", ""}) {
        platform::IniFile ini;
        ini.SetText(QByteArray("[set]\nflag=qxad\ncount=") + count + "\n[ad0]\ntext=x\n");
        TLumAdImageDates dates;
        platform::IniFile previous;
        previous.SetText("[set]\nflag=qxad\ncount=1\n");
        dates.AddItems(previous);
        dates.AddItems(ini);
        EXPECT_EQ(dates.GetCount(), 0) << count;
    }
}

// A count of 100000 gives no more than MaxCount entries.
TEST(TLumAdImageDates, NoMoreEntriesThanTheIndexOnShowCanReach) {
    platform::IniFile ini;
    ini.SetText("[set]\nflag=qxad\ncount=100000\n");
    TLumAdImageDates dates;
    dates.AddItems(ini);
    EXPECT_EQ(dates.GetCount(), TLumAdImageDates::MaxCount);
}

// The declared format, not the bytes, picks the decoder. jpg, jpeg, bmp and gif decode in any
// letter case, while png and an empty format do not. Bytes of another format, garbage or a
// truncated file give no picture.
TEST(TLumAdImageDates, TheDeclaredFormatDecidesHowThePictureDecodes) {
    struct Case {
        const char* Name;
        std::string Format;
        QByteArray Body;
        bool Decodes;
    };
    const QSize size(12, 8);
    const Case cases[] = {
        {"jpg", "jpg", onlinetest::JpegBytes(size, Qt::green), true},
        {"JPG capitals", "JPG", onlinetest::JpegBytes(size, Qt::green), true},
        {"jpeg", "jpeg", onlinetest::JpegBytes(size, Qt::green), true},
        {"bmp", "bmp", onlinetest::BmpBytes(size, Qt::green), true},
        {"gif", "Gif", onlinetest::GifBytes(size, Qt::green), true},
        {"png not accepted", "png", onlinetest::PngBytes(size, Qt::green), false},
        {"no format", "", onlinetest::JpegBytes(size, Qt::green), false},
        {"gif bytes said to be jpg", "jpg", onlinetest::GifBytes(size, Qt::green), false},
        {"garbage bytes", "jpg", QByteArray(5000, '\x7f'), false},
        {"truncated gif", "gif", onlinetest::GifBytes(size, Qt::green).left(12), false},
    };
    for (const Case& c : cases) {
        // A new server for each case, so one case's routes never serve another.
        LocalHttpServer server;
        server.Serve("/picture", Bytes(c.Body));
        server.Serve("/after.gif", Bytes(onlinetest::GifBytes(GifSize, Qt::blue)));
        const std::string picture = server.Url("picture").toStdString();
        const std::string after = server.Url("after.gif").toStdString();
        server.Serve("/cfg", Config({{"ad0", picture, c.Format}, {"ad1", after, "gif"}}, 2));
        server.Start();
        const auto dates = LoadDates(server.Url("cfg"));
        ASSERT_EQ(dates->GetCount(), 2) << c.Name;
        EXPECT_EQ(PictureSize(*dates, 0), c.Decodes ? size : QSize()) << c.Name;
        // A picture that does not decode never ends the load.
        EXPECT_EQ(PictureSize(*dates, 1), GifSize) << c.Name;
    }
}

// A picture body one byte over PictureBodyLimit leaves that entry without a picture while the next
// still loads. A configuration padded past ConfigBodyLimit gives no entries at all.
TEST(TLumAdImageDates, OversizedBodiesAreFailures) {
    BannerSite site;
    site.Server.Serve("/huge.jpg", std::string(platform::PictureBodyLimit + 1, '\xff'));
    // The padding alone is ConfigBodyLimit bytes, so the whole body is over the limit by the
    // length of the configuration before it.
    site.Server.Serve("/huge-cfg", Config({{"ad0", site.Url("a.jpg"), "jpg"}}, 1) +
                                       std::string(platform::ConfigBodyLimit, ';'));
    site.Start({{"ad0", site.Url("huge.jpg"), "jpg"}, {"ad1", site.Url("b.gif"), "gif"}}, 2);

    const auto dates = LoadDates(site.ConfigUrl());
    ASSERT_EQ(dates->GetCount(), 2);
    EXPECT_EQ(dates->GetItem(0)->Graphic(), nullptr);
    EXPECT_EQ(PictureSize(*dates, 1), GifSize);

    EXPECT_EQ(LoadDates(site.Server.Url("huge-cfg"))->GetCount(), 0);
}

// A 500 reply, a 404 for an unserved route and a file URL each keep the one entry of the earlier
// configuration. The 500 reply's body would be a valid configuration, so the status alone rejects
// it.
TEST(TLumAdImageDates, AFailedRequestLeavesTheListAsItWas) {
    BannerSite site;
    site.Server.Serve("/error", "[set]\nflag=qxad\ncount=1\n", 500);
    site.Server.Start();
    TLumAdImageDates dates;
    platform::IniFile previous;
    previous.SetText("[set]\nflag=qxad\ncount=1\n");
    dates.AddItems(previous);
    for (const QString& url :
         {site.Server.Url("error"), site.Server.Url("missing"), QString("file:///etc/passwd")}) {
        dates.SetUrl(url);
        dates.Execute();
        EXPECT_EQ(dates.GetCount(), 1) << url.toStdString();
    }
}

// Fitting scales a picture down inside 220 x 60 and keeps its proportions: 880 x 120 shrinks by 4
// to 220 x 30, and 100 x 600 by 10 to 10 x 60. Cropping gives the wide picture the full 220 x 60.
// A picture already inside the banner is kept as it is in either mode.
TEST(TLumAdImageDates, PicturesAreKeptNoLargerThanTheBanner) {
    struct Case {
        const char* Name;
        QSize Picture;
        bool Crop;
        QSize Kept;
    };
    const Case cases[] = {
        {"wide, fitted", QSize(880, 120), false, QSize(220, 30)},
        {"tall, fitted", QSize(100, 600), false, QSize(10, 60)},
        {"wide, cut", QSize(880, 120), true, QSize(220, 60)},
        {"small, as it is", QSize(40, 20), false, QSize(40, 20)},
        {"small, cut: as it is", QSize(40, 20), true, QSize(40, 20)},
    };
    for (const Case& c : cases) {
        TLumAdImageDate entry;
        entry.AdDate().ImageFormat = "jpg";
        TAdPictureLimits limits;  // the banner's 220 x 60
        limits.Crop = c.Crop;
        entry.CreateImage(onlinetest::JpegBytes(c.Picture, Qt::red), limits);
        ASSERT_NE(entry.Graphic(), nullptr) << c.Name;
        EXPECT_EQ(entry.Graphic()->size(), c.Kept) << c.Name;
    }
}

// Each 1024 x 1024 picture takes 4 MiB decoded, so a 10 MiB budget admits two. Entries 2 to 4 keep
// their data without a picture, and the total is 8 MiB.
TEST(TLumAdImageDates, PicturesPastTheMemoryBudgetAreLeftOutButTheirEntriesStay) {
    LocalHttpServer server;
    server.Serve("/big.jpg", Bytes(onlinetest::JpegBytes(QSize(1024, 1024), Qt::red)));
    server.Start();
    std::vector<Ad> ads;
    for (int i = 0; i < 5; ++i) {
        ads.push_back({"ad" + std::to_string(i), server.Url("big.jpg").toStdString(), "jpg"});
    }
    server.Serve("/cfg", Config(ads, 5));
    TLumAdImageDates dates;
    TAdPictureLimits limits;
    limits.Size = QSize(1024, 1024);
    limits.TotalBytes = 10 * 1024 * 1024;  // two pictures of 4 MiB, not three
    dates.SetPictureLimits(limits);
    dates.SetUrl(server.Url("cfg"));
    dates.Execute();
    ASSERT_EQ(dates.GetCount(), 5);
    EXPECT_EQ(PictureSize(dates, 0), QSize(1024, 1024));
    EXPECT_EQ(PictureSize(dates, 1), QSize(1024, 1024));
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(dates.GetItem(i)->Graphic(), nullptr) << i;
    }
    EXPECT_EQ(dates.PictureBytes(), 2 * 4 * 1024 * 1024);
}

// The messages of one logging category while it lives.
class LogCapture final {
public:
    // The category and messages live in function-local statics because the installed handler is a
    // plain function with no object to reach. The mutex guards them against messages logged from
    // other threads.
    explicit LogCapture(const char* category) {
        const QMutexLocker lock(&Mutex());
        Category() = category;
        Messages().clear();
        // The previous handler is kept for the destructor to restore; while the capture lives, no
        // message is passed on to it.
        previous_ = qInstallMessageHandler(&LogCapture::Handle);
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList Containing(const QString& text) const {
        const QMutexLocker lock(&Mutex());
        return Messages().filter(text);
    }

private:
    static QMutex& Mutex() {
        static QMutex mutex;
        return mutex;
    }
    static QString& Category() {
        static QString category;
        return category;
    }
    static QStringList& Messages() {
        static QStringList messages;
        return messages;
    }
    static void Handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        const QMutexLocker lock(&Mutex());
        if (context.category == Category()) {
            Messages().append(message);
        }
    }

    QtMessageHandler previous_ = nullptr;
};

// The configuration that downloaded 2.27 GB: 1,100 entries, each naming a picture, on a site
// that counts what it serves. Each load of it stops at the first figure of its budget.
TEST(TLumAdImageDates, AConfigurationDownloadsNoMoreThanItsBudget) {
    constexpr int count = 1100;
    const TAdDownloadLimits budget;
    struct Case {
        const char* Name;
        size_t PictureBytes;
        int Fetched;
    };
    // With 4 MiB pictures the fetched count is budget.Bytes divided by PictureBodyLimit, rounded
    // down. With 1 KiB pictures the budget's picture count runs out long before the bytes.
    const Case cases[] = {
        {"pictures of 4 MiB: the bytes run out first", size_t(platform::PictureBodyLimit),
         int(budget.Bytes / platform::PictureBodyLimit)},
        {"pictures of 1 KiB: the count runs out first", 1024, budget.Pictures},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LocalHttpServer server;
        server.ServeCounted("/p", c.PictureBytes);
        std::string config = "[set]\nflag=qxad\ncount=" + std::to_string(count) + "\n";
        for (int i = 0; i < count; ++i) {
            config += "[ad" + std::to_string(i) + "]\nimage_url=" + server.Url("p").toStdString() +
                      "\n";
        }
        // Under the limit, so the configuration itself loads and all 1,100 entries exist; only the
        // pictures are cut off.
        ASSERT_LT(config.size(), size_t(platform::ConfigBodyLimit));
        server.Serve("/cfg", config);
        server.Start();
        // Created once for both loads, so counts add up: after load n there are n times Fetched
        // picture requests and n budget messages.
        const LogCapture log("chengchuan.online");

        // A second load of the configuration has a budget of its own.
        for (int load = 1; load <= 2; ++load) {
            const auto dates = LoadDates(server.Url("cfg"));
            ASSERT_EQ(dates->GetCount(), count);
            // The last entry still has its URL; the budget stops downloads, not the reading of
            // entries.
            EXPECT_EQ(dates->GetItem(count - 1)->AdDate().ImageUrl, server.Url("p"));
            EXPECT_EQ(server.Requests().filter("GET /p").size(), load * c.Fetched);
            EXPECT_EQ(server.BytesServed(), load * c.Fetched * c.PictureBytes);
            EXPECT_EQ(log.Containing("download budget").size(), load);
        }
        EXPECT_LE(c.Fetched * c.PictureBytes, size_t(budget.Bytes));
        std::cout << c.Name << ": " << c.Fetched << " pictures, " << c.Fetched * c.PictureBytes
                  << " bytes served per load; " << log.Containing("download budget").front().toStdString()
                  << "\n";
    }
}

// After seven charges of PictureBodyLimit and one of 3 MiB, 1 MiB is left and becomes the next
// limit. A 2 MiB body over that limit costs the whole 1 MiB, a 404 costs the 4096 allowed to it,
// and a refused connection costs 0.
TEST(TAdDownloadBudget, AFailedReplyCostsAllItWasAllowedAndTheLastPictureGetsWhatIsLeft) {
    TAdDownloadBudget budget;
    EXPECT_EQ(budget.NextBodyLimit(), platform::PictureBodyLimit);
    for (int i = 0; i < 7; ++i) {
        budget.Charge(platform::PictureBodyLimit);
    }
    budget.Charge(3 * 1024 * 1024);
    EXPECT_FALSE(budget.Spent());
    EXPECT_EQ(budget.NextBodyLimit(), 1024 * 1024);

    LocalHttpServer server;
    server.ServeCounted("/large", 2 * 1024 * 1024);
    server.Serve("/missing", "not here", 404);
    server.Start();
    TLumAdImageDate entry;
    entry.AdDate().ImageUrl = server.Url("large");
    EXPECT_EQ(entry.DownLoadImage(nullptr, {}, budget.NextBodyLimit()), 1024 * 1024);
    entry.AdDate().ImageUrl = server.Url("missing");
    EXPECT_EQ(entry.DownLoadImage(nullptr, {}, 4096), 4096);
    entry.AdDate().ImageUrl = "http://127.0.0.1:1/refused";
    EXPECT_EQ(entry.DownLoadImage(), 0);
}

// --- the control ---

// The process's resident memory, from /proc.
qint64 ResidentBytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // The line reads like "VmRSS:  12345 kB", so the figure after the label is in KiB and
            // is multiplied by 1024.
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
        }
    }
    return -1;
}

// Waits up to 15 seconds while processing events, so timers and posts queued by the worker run in
// the meantime.
bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 15000);
}

TEST(TLumAdImage, StartsHiddenWithItsDesignedState) {
    TLumAdImage banner;
    EXPECT_FALSE(banner.isVisible());
    EXPECT_EQ(banner.size(), QSize(220, 60));
    EXPECT_EQ(banner.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(banner.GetProportional());
    EXPECT_TRUE(banner.GetMultThread());
    EXPECT_EQ(banner.GetAdInterval(), 10000);
    EXPECT_EQ(banner.AdIndex(), -1);
    EXPECT_FALSE(banner.AdTimer().isActive());
}

// Until both pictures are loaded, the timer polls every second whatever AdInterval says and the
// banner stays hidden. At the first display it switches to AdInterval and rotates 0, 1, 0.
TEST(TLumAdImage, ShowsThePicturesInTurnOnceBothAreLoaded) {
    ScopedFakeBackend fake;
    BannerSite site;
    site.Start(site.JpegThenGif(), 2);
    TLumAdImage banner;
    banner.SetAdInterval(300);
    banner.SetAdUrl(site.ConfigUrl());
    banner.Execute();
    EXPECT_EQ(banner.AdTimer().interval(), 1000);  // polling, whatever AdInterval says
    EXPECT_FALSE(banner.isVisible());

    ASSERT_TRUE(WaitFor([&] { return banner.isVisible(); }));
    EXPECT_EQ(banner.AdIndex(), 0);
    EXPECT_EQ(banner.Picture().size(), JpegSize);
    EXPECT_EQ(banner.AdTimer().interval(), 300);
    ASSERT_TRUE(WaitFor([&] { return banner.AdIndex() == 1; }));
    EXPECT_EQ(banner.Picture().size(), GifSize);
    ASSERT_TRUE(WaitFor([&] { return banner.AdIndex() == 0; }));
    EXPECT_EQ(banner.Picture().size(), JpegSize);
    EXPECT_EQ(site.Server.Requests(), ConfigThenBothPictures);

    banner.SetAdInterval(700);  // takes effect at once while rotating
    EXPECT_EQ(banner.AdTimer().interval(), 700);
    EXPECT_TRUE(banner.AdTimer().isActive());
}

// Entry 0 links to a file URL, and a click on it opens nothing. Entry 1's https link is opened
// through the backend with empty parameters and directory.
TEST(TLumAdImage, AClickOpensOnlyWebLinks) {
    ScopedFakeBackend fake;
    BannerSite site;
    site.Start({{"ad0", site.Url("a.jpg"), "jpg", "file:///usr/bin/xterm"},
                {"ad1", site.Url("b.gif"), "gif", "https://127.0.0.1/offer"}},
               2);
    TLumAdImage banner;
    banner.SetAdInterval(400);
    banner.SetAdUrl(site.ConfigUrl());
    banner.Execute();
    ASSERT_TRUE(WaitFor([&] { return banner.isVisible() && banner.AdIndex() == 0; }));
    QTest::mouseClick(&banner, Qt::LeftButton);
    EXPECT_TRUE(fake->Opens.empty());
    ASSERT_TRUE(WaitFor([&] { return banner.AdIndex() == 1; }));
    QTest::mouseClick(&banner, Qt::LeftButton);
    ASSERT_EQ(fake->Opens.size(), 1u);
    EXPECT_EQ(fake->Opens[0].File, "https://127.0.0.1/offer");
    EXPECT_EQ(fake->Opens[0].Parameters, "");
    EXPECT_EQ(fake->Opens[0].Directory, "");
}

TEST(TLumAdImage, BeforeTheFirstDisplayAClickDoesNothing) {
    ScopedFakeBackend fake;
    TLumAdImage banner;
    // AdIndex is -1 before the first display, so there is no entry to open.
    banner.Click();
    EXPECT_TRUE(fake->Opens.empty());
}

// With the flag in capitals the load ends with nothing loaded, the timer keeps its 1 s polling,
// and no picture is requested.
TEST(TLumAdImage, AForeignConfigurationKeepsTheBannerHidden) {
    BannerSite site;
    site.Start({{"ad0", site.Url("a.jpg"), "jpg"}}, 1, "QXAD");
    TLumAdImage banner;
    banner.SetAdUrl(site.ConfigUrl());
    banner.Execute();
    ASSERT_TRUE(WaitFor([&] { return !banner.Loading(); }));
    QTest::qWait(1200);  // past the first polling tick
    EXPECT_FALSE(banner.isVisible());
    EXPECT_FALSE(banner.Loaded());
    EXPECT_EQ(banner.AdTimer().interval(), 1000);
    EXPECT_EQ(site.Server.Requests(), QStringList({"GET /ad/ad_cfg.php?id=zimo_ticker"}));
}

// With SetMultThread(false) the whole load, the configuration and the picture, runs inside
// Execute. The display still comes later from the timer.
TEST(TLumAdImage, WithoutAWorkerExecuteReturnsWithTheLoadDone) {
    BannerSite site;
    site.Start({{"ad0", site.Url("a.jpg"), "jpg"}}, 1);
    TLumAdImage banner;
    banner.SetMultThread(false);
    banner.SetAdUrl(site.ConfigUrl());
    banner.Execute();
    EXPECT_TRUE(banner.Loaded());
    EXPECT_FALSE(banner.Loading());
    EXPECT_EQ(site.Server.Requests().size(), 2);
    ASSERT_TRUE(WaitFor([&] { return banner.isVisible(); }));
    EXPECT_EQ(banner.Picture().size(), JpegSize);
}

// The server holds the first picture, so the worker waits inside that request. Destroying the
// parent window destroys the banner, and every worker must end before the reply is released. The
// second picture is never requested.
TEST(TLumAdImage, ClosingTheWindowDuringADownloadStopsTheWorker) {
    BannerSite site;
    site.Server.ServeHeld("/held.jpg", Bytes(onlinetest::JpegBytes(JpegSize, Qt::red)));
    site.Start({{"ad0", site.Url("held.jpg"), "jpg"}, {"ad1", site.Url("b.gif"), "gif"}}, 2);
    {
        auto window = std::make_unique<QWidget>();
        auto* banner = new TLumAdImage(window.get());
        banner->SetAdUrl(site.ConfigUrl());
        banner->Execute();
        ASSERT_TRUE(site.Server.WaitForRequests(2));  // the worker waits for the first picture
    }
    ASSERT_TRUE(WaitFor([] { return TLumThread::RunningCount() == 0; }));
    // Released only after the workers are gone, so the arriving reply cannot be what ended them.
    site.Server.Release();
    EXPECT_EQ(site.Server.Requests(),
              QStringList({"GET /ad/ad_cfg.php?id=zimo_ticker", "GET /held.jpg"}));
}

// The second Execute comes while the first picture is held and starts nothing; after the release
// exactly two requests have been made.
TEST(TLumAdImage, ASecondExecuteWhileLoadingStartsNoSecondLoad) {
    BannerSite site;
    site.Server.ServeHeld("/held.jpg", Bytes(onlinetest::JpegBytes(JpegSize, Qt::red)));
    site.Start({{"ad0", site.Url("held.jpg"), "jpg"}}, 1);
    TLumAdImage banner;
    banner.SetAdUrl(site.ConfigUrl());
    banner.Execute();
    ASSERT_TRUE(site.Server.WaitForRequests(2));
    banner.Execute();
    EXPECT_TRUE(banner.Loading());
    site.Server.Release();
    ASSERT_TRUE(WaitFor([&] { return banner.isVisible(); }));
    EXPECT_EQ(site.Server.Requests().size(), 2);
}

// The configuration route answers with two entries first and with one the second time. The reload
// keeps the 300 ms pace instead of falling back to polling. It swaps the list in one step, so
// AdCount goes from 2 straight to 1 and the index restarts at 0.
TEST(TLumAdImage, AReloadAfterTheFirstDisplayKeepsThePaceAndSwapsTheListWhole) {
    BannerSite site;
    site.Server.ServeSequence(
        "/ad/ad_cfg.php",
        {Config({{"ad0", site.Url("a.jpg"), "jpg"}, {"ad1", site.Url("b.gif"), "gif"}}, 2),
         Config({{"ad0", site.Url("b.gif"), "gif"}}, 1)});
    site.Server.Start();
    TLumAdImage banner;
    banner.SetAdInterval(300);
    banner.SetAdUrl(site.ConfigUrl());
    banner.Execute();
    ASSERT_TRUE(WaitFor([&] { return banner.isVisible(); }));
    ASSERT_EQ(banner.AdCount(), 2);

    banner.Execute();
    EXPECT_EQ(banner.AdTimer().interval(), 300);
    ASSERT_TRUE(WaitFor([&] { return banner.AdCount() == 1; }));
    EXPECT_EQ(banner.AdIndex(), 0);
    EXPECT_EQ(banner.Picture().size(), GifSize);
    EXPECT_EQ(banner.AdTimer().interval(), 300);
}

// An entry whose picture did not decode still takes its turn with a null picture, and the rotation
// goes on to the next entry.
TEST(TLumAdImage, AnEntryWithoutAPictureShowsAnEmptyAreaInItsTurn) {
    BannerSite site;
    site.Server.Serve("/garbage.jpg", "not a picture");
    site.Start({{"ad0", site.Url("garbage.jpg"), "jpg"}, {"ad1", site.Url("b.gif"), "gif"}}, 2);
    TLumAdImage banner;
    banner.SetAdInterval(300);
    banner.SetAdUrl(site.ConfigUrl());
    banner.Execute();
    ASSERT_TRUE(WaitFor([&] { return banner.isVisible(); }));
    EXPECT_EQ(banner.AdIndex(), 0);
    EXPECT_TRUE(banner.Picture().isNull());
    EXPECT_FALSE(banner.Loading());  // a picture that failed never blocks a later load
    ASSERT_TRUE(WaitFor([&] { return banner.AdIndex() == 1; }));
    EXPECT_EQ(banner.Picture().size(), GifSize);
}

// A configuration under the 64 KiB cap that names 400 pictures, each a JPEG that decodes to
// 2048 x 2048 (16 MiB): the first 64 are downloaded, the budget's count, and kept at the
// banner's size they take 64 x 60 x 60 x 4 bytes.
TEST(TLumAdImage, ManyLargePicturesKeepTheMemoryBounded) {
    constexpr int count = 400;
    LocalHttpServer server;
    server.Serve("/big.jpg", Bytes(onlinetest::JpegBytes(QSize(2048, 2048), Qt::red)));
    std::vector<Ad> ads;
    for (int i = 0; i < count; ++i) {
        ads.push_back({"ad" + std::to_string(i), server.Url("big.jpg").toStdString(), "jpg"});
    }
    const std::string config = Config(ads, count);
    ASSERT_LT(config.size(), size_t(platform::ConfigBodyLimit));
    server.Serve("/cfg", config);
    server.Start();

    const qint64 before = ResidentBytes();
    TLumAdImage banner;
    banner.SetAdUrl(server.Url("cfg"));
    banner.Execute();
    // Up to 120 s, for the download and decoding of 64 JPEGs of 2048 x 2048.
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner.isVisible(); }, 120000));
    const qint64 grown = ResidentBytes() - before;

    const TLumAdImageDates& dates = banner.AdImageDates();
    ASSERT_EQ(dates.GetCount(), count);
    // Only the budget's picture count is fetched. Each kept picture is 60 x 60, the square that
    // fits the banner's 60-pixel height.
    const int fetched = TAdDownloadLimits().Pictures;
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(PictureSize(dates, i), i < fetched ? QSize(60, 60) : QSize()) << i;
    }
    EXPECT_EQ(dates.PictureBytes(), qint64(fetched) * 60 * 60 * 4);
    EXPECT_LE(dates.PictureBytes(), TAdPictureLimits().TotalBytes);
    // Unbounded, the pictures alone would take 1 GB.
    EXPECT_LT(grown, 200ll * 1024 * 1024) << "resident memory grew by " << grown << " bytes";
    std::cout << "400 pictures of 2048 x 2048, 64 downloaded: " << dates.PictureBytes()
              << " bytes of pictures kept, resident memory grew by " << grown << " bytes\n";
}

TEST(TLumAdImage, LargePicturesShrinkToFitKeepingTheirProportions) {
    BannerSite site;
    site.Server.Serve("/wide.jpg", Bytes(onlinetest::JpegBytes(QSize(880, 120), Qt::red)));
    site.Start({{"ad0", site.Url("wide.jpg"), "jpg"}}, 1);
    TLumAdImage banner;
    banner.SetAdUrl(site.ConfigUrl());
    banner.Execute();
    ASSERT_TRUE(WaitFor([&] { return banner.isVisible(); }));
    const QImage shown = banner.grab().toImage();
    // 880 x 120 shrinks by 4 to 220 x 30: red on top, nothing drawn below.
    EXPECT_GT(qRed(shown.pixel(110, 15)), 200);
    EXPECT_NE(shown.pixel(110, 45), shown.pixel(110, 15));
}

}  // namespace
