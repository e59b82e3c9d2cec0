/*
 * Tests the update check end to end against a local HTTP server. RequestUrl builds the query,
 * IsNewVersionReply judges the reply body, and Execute runs the request without blocking the
 * caller, later emitting Checked with the decision. A fake backend records message boxes and
 * opened addresses and supplies scripted answers, so each test can see whether the check asked,
 * what it asked and what it opened. UpdateSite serves a fixed body and status. HeldUpdateSite
 * keeps its reply back until released, which lets tests observe the check while the request is
 * still in flight.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "FakeBackend.h"
#include "LocalHttpServer.h"
#include "lum/LumCheckUpdate.h"
#include "lum/LumThread.h"

using onlinetest::LocalHttpServer;
using testsupport::ScopedFakeBackend;

namespace {

TEST(TLumCheckUpdate, TheRequestAddressIsBuiltToTheLetter) {
    // The query is built by plain concatenation, with a doubled ampersand between the two
    // parameters.
    EXPECT_EQ(TLumCheckUpdate::RequestUrl("http://site/ver.php", "zimo_ticker", "2011-06-18"),
              "http://site/ver.php?id=zimo_ticker&&ver=2011-06-18");
    // Empty inputs still yield both parameter names, each with an empty value.
    EXPECT_EQ(TLumCheckUpdate::RequestUrl("", "", ""), "?id=&&ver=");
    // Nothing is percent-encoded, so the space and the ampersand in the values pass through
    // unchanged.
    EXPECT_EQ(TLumCheckUpdate::RequestUrl("u", "a b", "v&w"), "u?id=a b&&ver=v&w");
}

TEST(TLumCheckUpdate, OnlyExactlyOneMeansANewerRelease) {
    struct Case {
        QByteArray Reply;
        bool Expected;
    };
    // Only the exact single byte "1" counts. Trailing line breaks, padding, leading zeros,
    // repeats, words and the full-width digit all mean no newer release.
    const Case cases[] = {{"1", true},     {"1\n", false}, {"1\r\n", false}, {" 1", false},
                          {"01", false},   {"0", false},   {"", false},      {"11", false},
                          {"true", false}, {"１", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(TLumCheckUpdate::IsNewVersionReply(c.Reply), c.Expected) << c.Reply.toStdString();
    }
}

// A site whose ver.php answers with the given body and status.
struct UpdateSite {
    LocalHttpServer Server;
    // The server starts in the constructor, so it is already listening before any check is pointed
    // at it. The status defaults to success.
    explicit UpdateSite(std::string reply, int status = 200) {
        Server.Serve("/ver.php", std::move(reply), status, "text/plain");
        Server.Start();
    }
    void Configure(TLumCheckUpdate& check) {
        check.ID = "zimo_ticker";
        check.Version = "2011-06-18";
        check.Url = Server.Url("ver.php");
        // Goto is the server's root address, which the tests expect to be opened when the user
        // agrees.
        check.Goto = Server.Url();
    }
};

// A site whose ver.php holds its "1" until the test releases it.
struct HeldUpdateSite {
    LocalHttpServer Server;
    HeldUpdateSite() {
        Server.ServeHeld("/ver.php", "1");
        Server.Start();
    }
};

// Runs one check to its end; returns what it decided.
bool RunCheck(TLumCheckUpdate& check) {
    // The spy must exist before Execute, so that a Checked emission during or right after Execute
    // is not missed.
    QSignalSpy checked(&check, &TLumCheckUpdate::Checked);
    check.Execute();
    // wait runs the event loop, which the check needs in order to deliver its result; the
    // 15-second bound stops a hung request from stalling the test.
    EXPECT_TRUE(checked.wait(15000));
    // Reads the first argument of the first Checked emission. After a timeout the spy is empty,
    // and the result counts as false on top of the failed expectation above.
    return checked.isEmpty() ? false : checked.front().front().toBool();
}

TEST(TLumCheckUpdate, TheSiteSeesOneRequestWithTheExactPathAndQuery) {
    ScopedFakeBackend fake;
    UpdateSite site("0");
    TLumCheckUpdate check;
    site.Configure(check);
    RunCheck(check);
    // The doubled ampersand reaches the server unchanged, and a reply of 0 leads to exactly one
    // request.
    EXPECT_EQ(site.Server.Requests(), QStringList({"GET /ver.php?id=zimo_ticker&&ver=2011-06-18"}));
}

TEST(TLumCheckUpdate, ANewerReleaseAsksAndOkOpensGoto) {
    ScopedFakeBackend fake;
    // Answers scripts the fake's reply to the question box; true plays the part of OK.
    fake->Answers = {true};
    UpdateSite site("1");
    TLumCheckUpdate check;
    site.Configure(check);
    EXPECT_TRUE(RunCheck(check));
    ASSERT_EQ(fake->Boxes.size(), 1u);
    EXPECT_EQ(fake->Boxes[0].Kind, platform::BoxKind::Ask);
    EXPECT_EQ(fake->Boxes[0].Text, "有新版本软件是否查看？");
    EXPECT_EQ(fake->Boxes[0].Caption, "询问");
    ASSERT_EQ(fake->Opens.size(), 1u);
    // Opening passes Goto as the file, with empty parameters and an empty directory.
    EXPECT_EQ(fake->Opens[0].File, site.Server.Url());
    EXPECT_EQ(fake->Opens[0].Parameters, "");
    EXPECT_EQ(fake->Opens[0].Directory, "");
}

TEST(TLumCheckUpdate, CancelOpensNothingAndAMessageReplacesTheQuestion) {
    ScopedFakeBackend fake;
    fake->Answers = {false};
    UpdateSite site("1");
    TLumCheckUpdate check;
    site.Configure(check);
    // A non-empty Message replaces the default question text while the caption stays the same.
    check.Message = "新版本已发布，去看看？";
    EXPECT_TRUE(RunCheck(check));
    ASSERT_EQ(fake->Boxes.size(), 1u);
    EXPECT_EQ(fake->Boxes[0].Text, "新版本已发布，去看看？");
    EXPECT_EQ(fake->Boxes[0].Caption, "询问");
    EXPECT_TRUE(fake->Opens.empty());
}

TEST(TLumCheckUpdate, OnNewVersionReplacesTheQuestion) {
    ScopedFakeBackend fake;
    UpdateSite site("1");
    TLumCheckUpdate check;
    site.Configure(check);
    std::vector<QObject*> senders;
    // Setting OnNewVersion hands the decision to the caller. It is called once with a null sender,
    // and neither a box nor an open follows.
    check.OnNewVersion = [&senders](QObject* sender) { senders.push_back(sender); };
    EXPECT_TRUE(RunCheck(check));
    EXPECT_EQ(senders, std::vector<QObject*>({nullptr}));
    EXPECT_TRUE(fake->Boxes.empty());
    EXPECT_TRUE(fake->Opens.empty());
}

TEST(TLumCheckUpdate, AnyOtherReplyOrAnErrorAsksNothing) {
    struct Case {
        const char* Name;
        std::string Body;
        int Status;
    };
    // The error statuses carry a body of 1 to show that a failed request's body is ignored rather
    // than judged.
    const Case cases[] = {{"LineBreak", "1\n", 200},
                          {"Zero", "0", 200},
                          {"Empty", "", 200},
                          {"ServerError", "1", 500},
                          {"NotFound", "1", 404}};
    for (const Case& c : cases) {
        ScopedFakeBackend fake;
        UpdateSite site(c.Body, c.Status);
        TLumCheckUpdate check;
        site.Configure(check);
        EXPECT_FALSE(RunCheck(check)) << c.Name;
        EXPECT_TRUE(fake->Boxes.empty()) << c.Name;
        EXPECT_TRUE(fake->Opens.empty()) << c.Name;
        // Each failing case still makes exactly one request.
        EXPECT_EQ(site.Server.Requests().size(), 1) << c.Name;
    }
}

TEST(TLumCheckUpdate, ExecuteReturnsBeforeTheSiteHasAnswered) {
    ScopedFakeBackend fake;
    HeldUpdateSite site;
    LocalHttpServer& server = site.Server;
    TLumCheckUpdate check;
    check.Url = server.Url("ver.php");
    QSignalSpy checked(&check, &TLumCheckUpdate::Checked);
    // The site cannot answer yet, so Checked staying empty below shows that Execute returned while
    // the request was still pending.
    check.Execute();
    // The site holds its reply until released, so Execute cannot have waited for it.
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_TRUE(fake->Boxes.empty());
    // Once released, the reply 1 arrives and one question box is shown.
    server.Release();
    ASSERT_TRUE(checked.wait(15000));
    EXPECT_EQ(fake->Boxes.size(), 1u);
}

TEST(TLumCheckUpdate, DestroyedWhileTheRequestRunsItAsksNothing) {
    ScopedFakeBackend fake;
    HeldUpdateSite site;
    LocalHttpServer& server = site.Server;
    {
        TLumCheckUpdate check;
        check.Url = server.Url("ver.php");
        check.Execute();
        ASSERT_TRUE(server.WaitForRequests(1));
    }
    server.Release();
    // Waits for every worker thread to finish, then lets queued events run briefly, so a late
    // result posted back to the destroyed check would have had its chance to show a box.
    ASSERT_TRUE(QTest::qWaitFor([] { return TLumThread::RunningCount() == 0; }, 15000));
    QTest::qWait(50);
    EXPECT_TRUE(fake->Boxes.empty());
}

}  // namespace
