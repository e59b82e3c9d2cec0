/*
 * Exercises platform::HttpGet, a blocking GET bounded by HttpLimits, against a local test server.
 * A result carries Ok, the HTTP status, the body and an error text; failed calls leave the body
 * empty, and status errors name the address. The cases cover success, error statuses, the
 * body-size cap for sized and chunked replies, the connect and transfer timeouts, the cancel flag,
 * the IsWebAddress scheme check, and use from a worker thread.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <atomic>

#include "LocalHttpServer.h"
#include "lum/LumThread.h"
#include "platform/HttpGet.h"

using onlinetest::LocalHttpServer;
using platform::HttpGet;
using platform::HttpLimits;

namespace {

// The defaults are the config body limit, a five-second connect budget and a ten-second transfer
// budget. Tests shrink one of them to reach a particular failure.
HttpLimits Limits(qint64 maxBody = platform::ConfigBodyLimit, int connectMs = 5000,
                  int transferMs = 10000) {
    HttpLimits limits;
    limits.MaxBodyBytes = maxBody;
    limits.ConnectTimeoutMs = connectMs;
    limits.TransferTimeoutMs = transferMs;
    return limits;
}

TEST(HttpGet, ReturnsTheBodyOfASuccessfulReply) {
    LocalHttpServer server;
    server.Serve("/text", "hello");
    server.Start();
    const platform::HttpResult result = HttpGet(server.Url("text?a=1&&b=2"), Limits());
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.Status, 200);
    EXPECT_EQ(result.Body, "hello");
    EXPECT_TRUE(result.Error.isEmpty());
    // The query, doubled ampersand included, reaches the server exactly as written.
    EXPECT_EQ(server.Requests(), QStringList({"GET /text?a=1&&b=2"}));
}

TEST(HttpGet, AnErrorStatusIsAFailureThatNamesTheAddress) {
    LocalHttpServer server;
    server.Serve("/gone", "1", 404);
    server.Serve("/broken", "1", 500);
    server.Start();
    // not-routed has no handler, so whatever status of at least 400 the server answers with must
    // be reported like the served 404 and 500.
    for (const char* path : {"gone", "broken", "not-routed"}) {
        const QString address = server.Url(path);
        const platform::HttpResult result = HttpGet(address, Limits());
        EXPECT_FALSE(result.Ok) << path;
        EXPECT_GE(result.Status, 400) << path;
        EXPECT_TRUE(result.Body.isEmpty()) << path;
        EXPECT_TRUE(result.Error.contains(address)) << result.Error.toStdString();
    }
}

TEST(HttpGet, BodiesLargerThanTheCapAreDropped) {
    LocalHttpServer server;
    const qint64 cap = 1000;
    server.Serve("/exact", std::string(cap, 'a'));
    server.Serve("/over", std::string(cap + 1, 'a'));
    server.ServeChunked("/chunked-over", 5 * 1024 * 1024);
    server.ServeChunked("/chunked-exact", 1000);
    server.Start();
    // A body of exactly the cap passes and one byte more fails, whether the length is declared up
    // front or arrives in chunks. The 5 MiB chunked reply must be cut off with none of it kept.
    EXPECT_TRUE(HttpGet(server.Url("exact"), Limits(cap)).Ok);
    EXPECT_TRUE(HttpGet(server.Url("chunked-exact"), Limits(cap)).Ok);
    for (const char* path : {"over", "chunked-over"}) {
        const platform::HttpResult result = HttpGet(server.Url(path), Limits(cap));
        EXPECT_FALSE(result.Ok) << path;
        EXPECT_TRUE(result.Body.isEmpty()) << path;
    }
}

TEST(HttpGet, AServerThatNeverAnswersRunsIntoTheConnectTimeOut) {
    LocalHttpServer server;
    server.ServeHeld("/held", "late");
    server.Start();
    // A 300 ms connect budget meets a reply that never starts, so no head arrives and the status
    // stays 0. Releasing afterwards frees the held connection.
    const platform::HttpResult result = HttpGet(server.Url("held"), Limits(1000, 300, 10000));
    server.Release();
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Status, 0);
}

TEST(HttpGet, ABodyThatKeepsTricklingRunsIntoTheTransferTimeOut) {
    LocalHttpServer server;
    server.ServeTrickle("/trickle");
    server.Start();
    // The head arrives at once but the body never ends, so the 300 ms transfer budget fails the
    // call after the status is known, and the partial body is discarded.
    const platform::HttpResult result = HttpGet(server.Url("trickle"), Limits(1000, 5000, 300));
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Status, 200);  // the head had arrived
    EXPECT_TRUE(result.Body.isEmpty());
}

TEST(HttpGet, OnlyWebAddressesAreFetched) {
    // A non-web scheme, a missing scheme and a missing host each fail with an empty body and a
    // non-empty error text.
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/x", "data:,1", "",
                                "127.0.0.1/ver.php", "http:///nohost"}) {
        const platform::HttpResult result = HttpGet(address, Limits());
        EXPECT_FALSE(result.Ok) << address;
        EXPECT_TRUE(result.Body.isEmpty()) << address;
        EXPECT_FALSE(result.Error.isEmpty()) << address;
    }
}

TEST(IsWebAddress, AcceptsHttpAndHttpsOnly) {
    struct Case {
        const char* Address;
        bool Expected;
    };
    // The scheme comparison ignores case. Bare host names, file paths and other schemes are
    // rejected.
    const Case cases[] = {
        {"http://example.org/a", true},    {"HTTPS://example.org/", true},
        {"file:///bin/sh", false},         {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},    {"mailto:a@b.c", false},
        {"www.example.org", false},        {"", false},
        {"ftp://example.org/file", false}, {"C:\\Windows\\notepad.exe", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsWebAddress(c.Address), c.Expected) << c.Address;
    }
}

TEST(HttpGet, ACancelFlagAbortsAWaitingRequest) {
    LocalHttpServer server;
    server.ServeHeld("/held", "late");
    server.Start();
    std::atomic<bool> cancel{false};
    HttpLimits limits = Limits();
    // The timer fires on this thread while HttpGet is still running, so HttpGet must keep
    // processing events while it watches Cancel.
    limits.Cancel = &cancel;
    QTimer::singleShot(100, [&] { cancel = true; });
    const platform::HttpResult result = HttpGet(server.Url("held"), limits);
    server.Release();
    EXPECT_FALSE(result.Ok);
}

TEST(HttpGet, WorksOnAWorkerThread) {
    LocalHttpServer server;
    server.Serve("/text", "from the worker");
    server.Start();
    platform::HttpResult result;
    const QString address = server.Url("text");
    // The lambda captures result by reference; it is read only after RunningCount drops to zero,
    // when the worker is done.
    CreateLumThread([&result, address] { result = HttpGet(address, Limits()); }, false);
    ASSERT_TRUE(QTest::qWaitFor([] { return TLumThread::RunningCount() == 0; }, 10000));
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.Body, "from the worker");
}

}  // namespace
