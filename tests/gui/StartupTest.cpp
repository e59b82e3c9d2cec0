// Start-up: the hidden start rule, the product constants, the single running instance and
// the application's look.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "FakeBackend.h"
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

TEST(ProductConstants, OnlyARealSiteCountsAsConfigured) {
    const std::pair<const char*, bool> cases[] = {{"http://chengchuan.example/", false},
                                                  {"HTTP://Timer.EXAMPLE/base/", false},
                                                  {"http://127.0.0.1:8080/", true},
                                                  {"https://timer.example.com/", true}};
    for (const auto& [address, configured] : cases) {
        SCOPED_TRACE(address);
        TProductSettings settings;
        settings.SiteUrl = address;
        EXPECT_EQ(MakeProductConstants(settings).SiteConfigured, configured);
    }
    EXPECT_FALSE(MakeProductConstants(TProductSettings()).SiteConfigured);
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

// Two alarm files in folders of their own, and a lock folder, all removed after the test.
struct SingleInstanceFixture : testing::Test {
    QString AlarmFile(const QString& folder) const {
        QDir(Root.path()).mkpath(folder);
        return Root.filePath(folder + "/AlarmData.xml");
    }
    QString LockFolder() const { return Root.filePath("runtime"); }

    QTemporaryDir Root;
};

// A running program's instance: in a thread of its own with an event loop, as the program
// answers starts from its event loop.
class RunningOwner {
public:
    RunningOwner(const QString& alarmFile, const QString& lockFolder) {
        FThread.reset(QThread::create([this, alarmFile, lockFolder] {
            TSingleInstance instance(alarmFile, lockFolder);
            Claimed = instance.Claim(false);
            QObject::connect(&instance, &TSingleInstance::ShowRequested, [this] { ++Shown; });
            QEventLoop loop;
            FLoop = &loop;
            LockFilePath = instance.LockFilePath();
            FReady.release();
            loop.exec();
        }));
        FThread->start();
        FReady.acquire();
    }
    ~RunningOwner() {
        QMetaObject::invokeMethod(FLoop, &QEventLoop::quit, Qt::QueuedConnection);
        FThread->wait();
    }
    RunningOwner(const RunningOwner&) = delete;
    RunningOwner& operator=(const RunningOwner&) = delete;

    bool Claimed = false;
    QString LockFilePath;
    std::atomic<int> Shown{0};

private:
    std::unique_ptr<QThread> FThread;
    QEventLoop* FLoop = nullptr;
    QSemaphore FReady;
};

TEST_F(SingleInstanceFixture, ASecondClaimOnTheSameFileLosesAndAsksTheFirstToShowItsWindow) {
    RunningOwner first(AlarmFile("a"), LockFolder());
    ASSERT_TRUE(first.Claimed);

    TSingleInstance hiddenSecond(AlarmFile("a"), LockFolder());
    EXPECT_FALSE(hiddenSecond.Claim(false));
    TSingleInstance second(AlarmFile("a"), LockFolder());
    EXPECT_FALSE(second.Claim(true));
    QTRY_COMPARE_WITH_TIMEOUT(first.Shown.load(), 1, 3000);
    QTest::qWait(100);
    EXPECT_EQ(first.Shown.load(), 1);  // the hidden start asked for nothing

    // The loser left the winner's lock and socket where they were.
    EXPECT_TRUE(QFileInfo::exists(first.LockFilePath));
    TSingleInstance third(AlarmFile("a"), LockFolder());
    EXPECT_FALSE(third.Claim(true));
    QTRY_COMPARE_WITH_TIMEOUT(first.Shown.load(), 2, 3000);
}

// An owner whose event loop has ended still has its socket but answers nothing: a start
// then is no hand-over; it waits for the lock and runs.
TEST_F(SingleInstanceFixture, AnOwnerThatDoesNotAnswerIsNoHandOver) {
    TSingleInstance next(AlarmFile("a"), LockFolder());
    QDir().mkpath(LockFolder());
    QLockFile ending(next.LockFilePath());
    ASSERT_TRUE(ending.tryLock(0));
    QLocalServer silent;  // accepts connections, never reads: this thread waits in Claim
    ASSERT_TRUE(silent.listen(next.ServerName()));
    std::thread owner([&ending] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ending.unlock();
    });
    const bool claimed = next.Claim(true);
    owner.join();
    EXPECT_TRUE(claimed);
}

// The program gives up its lock when its event loop ends, before its last clean-up.
TEST_F(SingleInstanceFixture, TheLockIsGivenUpWhenTheEventLoopEnds) {
    TSingleInstance first(AlarmFile("a"), LockFolder());
    ASSERT_TRUE(first.Claim(false));
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    TSingleInstance next(AlarmFile("a"), LockFolder());
    EXPECT_TRUE(next.Claim(false));
}

TEST_F(SingleInstanceFixture, TheLockBelongsToTheAlarmFileHoweverItsPathIsSpelled) {
    RunningOwner first(AlarmFile("a"), LockFolder());
    ASSERT_TRUE(first.Claimed);
    ASSERT_TRUE(QFile::link(Root.filePath("a"), Root.filePath("link-to-a")));
    ASSERT_TRUE(QFile::link(AlarmFile("a"), Root.filePath("linked.xml")));
    const std::pair<QString, bool> cases[] = {
        {Root.filePath("a/AlarmData.xml"), false},
        {Root.filePath("a/../a/./AlarmData.xml"), false},
        {Root.filePath("link-to-a/AlarmData.xml"), false},
        {Root.filePath("linked.xml"), false},  // a link to the file itself
        {Root.filePath("a/Other.xml"), true},
        {AlarmFile("b"), true},
    };
    for (const auto& [path, wins] : cases) {
        SCOPED_TRACE(path.toStdString());
        TSingleInstance other(path, LockFolder());
        EXPECT_EQ(other.Claim(false), wins);
    }
}

TEST_F(SingleInstanceFixture, TheLockIsFreeOnceItsOwnerHasEnded) {
    {
        TSingleInstance first(AlarmFile("a"), LockFolder());
        ASSERT_TRUE(first.Claim(false));
    }
    TSingleInstance next(AlarmFile("a"), LockFolder());
    EXPECT_TRUE(next.Claim(false));
}

TEST_F(SingleInstanceFixture, AStartWhileTheOwnerEndsRunsOnceTheLockIsFree) {
    TSingleInstance next(AlarmFile("a"), LockFolder());
    QDir().mkpath(LockFolder());
    // An owner that has closed its socket and is about to give up its lock.
    QLockFile ending(next.LockFilePath());
    ASSERT_TRUE(ending.tryLock(0));
    std::thread owner([&ending] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ending.unlock();
    });
    QElapsedTimer waited;
    waited.start();
    const bool claimed = next.Claim(true);
    owner.join();
    EXPECT_TRUE(claimed);
    EXPECT_GE(waited.elapsed(), 250);
    EXPECT_LT(waited.elapsed(), 4000);  // not the whole wait for an answer
}

// The id of a process that has just ended.
qint64 DeadProcessId() {
    QProcess process;
    process.start("sleep", {"30"});
    EXPECT_TRUE(process.waitForStarted());
    const qint64 id = process.processId();
    process.kill();
    process.waitForFinished();
    return id;
}

// A lock file as QLockFile writes it, naming `owner` and last written `age` ago, that no
// process holds open: what a killed program leaves, or a live program's lock on a file
// system where Qt cannot add a lock of the system's own.
void LeaveLockFile(const QString& path, qint64 owner, int ageDays) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(path);
    ASSERT_TRUE(lock.tryLock(0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    lock.unlock();
    content.replace(0, content.indexOf('\n'), QByteArray::number(owner));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    ASSERT_TRUE(file.flush());  // a later write would set the time again
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-ageDays),
                                 QFileDevice::FileModificationTime));
    file.close();
}

// A running program's socket, listening on `name` from a thread of its own, that answers one
// start, as the program's event loop would.
std::thread AnswerOnce(const QString& name) {
    auto listening = std::make_shared<QSemaphore>();
    std::thread answering([name, listening] {
        QLocalServer server;
        const bool listens = server.listen(name);
        listening->release();
        if (!listens || !server.waitForNewConnection(5000)) {
            return;
        }
        QLocalSocket* socket = server.nextPendingConnection();
        while (!socket->canReadLine() && socket->waitForReadyRead(3000)) {
        }
        socket->readLine();
        socket->write("ok\n");
        socket->waitForBytesWritten(1000);
        socket->waitForDisconnected(1000);
    });
    listening->acquire();
    return answering;
}

// A socket file that nobody listens on, as a killed program leaves it: made under another
// name, moved into place, and the name it was made under closed.
void LeaveSocketFile(const QString& name) {
    QLocalServer leftover;
    ASSERT_TRUE(leftover.listen(name + ".made"));
    ASSERT_TRUE(QFile::rename(leftover.fullServerName(), name));
    leftover.close();
    QLocalSocket probe;
    probe.connectToServer(name);
    ASSERT_FALSE(probe.waitForConnected(1000));
}

TEST_F(SingleInstanceFixture, ALockIsTakenOverOnlyWhenItsOwnerHasGoneWhateverItsAge) {
    struct LeftLock {
        const char* What;
        bool OwnerAlive;
        int AgeDays;
    };
    const LeftLock cases[] = {
        {"owner killed just now", false, 0},
        {"owner killed a month ago", false, 30},
        {"owner started just now", true, 0},
        {"owner running for a month", true, 30},
    };
    int folder = 0;
    for (const LeftLock& c : cases) {
        SCOPED_TRACE(c.What);
        const QString alarmFile = AlarmFile(QString::number(++folder));
        TSingleInstance next(alarmFile, LockFolder());
        LeaveLockFile(next.LockFilePath(),
                      c.OwnerAlive ? QCoreApplication::applicationPid() : DeadProcessId(),
                      c.AgeDays);
        std::thread liveOwner;
        if (c.OwnerAlive) {
            liveOwner = AnswerOnce(next.ServerName());
        } else {
            LeaveSocketFile(next.ServerName());
        }

        EXPECT_EQ(next.Claim(false), !c.OwnerAlive);
        if (liveOwner.joinable()) {
            liveOwner.join();
        }
        EXPECT_TRUE(QFileInfo::exists(next.LockFilePath()));
        if (!c.OwnerAlive) {
            // The new owner listens on the socket and answers: a later start reaches it.
            QSignalSpy shown(&next, &TSingleInstance::ShowRequested);
            QLocalSocket later;
            later.connectToServer(next.ServerName());
            ASSERT_TRUE(later.waitForConnected(1000));
            later.write("show\n");
            EXPECT_TRUE(shown.wait(3000));
            QTRY_VERIFY_WITH_TIMEOUT(later.canReadLine(), 1000);
            EXPECT_EQ(later.readLine(), "ok\n");
        }
    }
}

TEST_F(SingleInstanceFixture, ALockThatCannotBeMadeIsReportedAndTheStartEnds) {
    // A file where the lock folder should be: no lock can be made in it.
    QFile blocker(Root.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testsupport::ScopedFakeBackend fake;
    TSingleInstance instance(AlarmFile("a"), blocker.fileName());
    EXPECT_FALSE(instance.Claim(true));
    ASSERT_EQ(fake->Boxes.size(), 1u);
    EXPECT_EQ(fake->Boxes[0].Kind, platform::BoxKind::Error);
    EXPECT_TRUE(fake->Boxes[0].Text.contains(QDir::toNativeSeparators(instance.LockFilePath())));
    EXPECT_TRUE(fake->Boxes[0].Text.contains(QDir::toNativeSeparators(AlarmFile("a"))));
}

TEST(SingleInstance, LocksLieInTheUsersRuntimeFolder) {
    const QString folder = TSingleInstance::UserLockFolder();
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    TSingleInstance instance("/any/AlarmData.xml");
    EXPECT_EQ(QFileInfo(instance.LockFilePath()).absolutePath(), QDir(folder).absolutePath());
    EXPECT_TRUE(QFileInfo(instance.LockFilePath()).fileName().startsWith("chengchuan-timer-"));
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
