/*
 * Checks lum::CheckNetPass and CheckInternetConnection against local TCP listeners. An accepted
 * connection is enough for true; no HTTP reply is needed. Closed ports, malformed addresses and
 * non-web schemes give false. The last test runs the probe inside a worker started by
 * CreateLumThread.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTest>
#include <atomic>

#include "lum/LumThread.h"
#include "lum/Lumbase.h"

namespace {

// A port on 127.0.0.1 that nobody listens on: bound once, then closed again.
quint16 ClosedPort() {
    QTcpServer probe;
    // Port 0 lets the system choose a free port; closing the listener right afterwards leaves a
    // port with nothing listening.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

TEST(CheckNetPass, TrueWhenTheSiteAcceptsAConnection) {
    QTcpServer site;
    ASSERT_TRUE(site.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(site.serverPort());
    EXPECT_TRUE(lum::CheckNetPass("http://127.0.0.1:" + port + "/"));
    // Path and query do not matter as long as host and port accept a connection, and the https
    // address counts even though this listener never speaks TLS.
    EXPECT_TRUE(lum::CheckNetPass("https://127.0.0.1:" + port + "/ad/ad_cfg.php?id=x"));
    EXPECT_TRUE(lum::CheckInternetConnection("http://127.0.0.1:" + port + "/"));
}

TEST(CheckNetPass, FalseWhenNothingListensOrTheAddressIsNoAddress) {
    const QString closed = QString::number(ClosedPort());
    for (const QString& address : {"http://127.0.0.1:" + closed + "/", QString("not an address"),
                                   QString(""), QString("http:///no-host"),
                                   QString("gopher://127.0.0.1/"), "file:///127.0.0.1:" + closed}) {
        EXPECT_FALSE(lum::CheckNetPass(address)) << address.toStdString();
    }
}

TEST(CheckNetPass, RunsOnAProbeThread) {
    QTcpServer site;
    ASSERT_TRUE(site.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(site.serverPort());
    std::atomic<bool> reachable{false};
    CreateLumThread([&reachable, address] { reachable = lum::CheckNetPass(address); }, false);
    // RunningCount reaching zero marks the worker's end. reachable is atomic because the worker
    // writes it and this thread reads it.
    ASSERT_TRUE(QTest::qWaitFor([] { return TLumThread::RunningCount() == 0; }, 10000));
    EXPECT_TRUE(reachable);
}

}  // namespace
