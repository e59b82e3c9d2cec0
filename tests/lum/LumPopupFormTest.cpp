/*
 * Tests the lum popup components: message, news and user popups open windows in the bottom right
 * corner of the area above a taskbar, and each component keeps a list of its open windows.
 * WithTaskbar reserves a 40-pixel panel along the bottom edge before each popup test, and the
 * fixture aliases only name groups of tests. Component tests call Execute, reach the created
 * window through PopupCount and Popup, and wait for it to be exposed before checking geometry.
 * GateFile replaces the clock with a fake backend so that PopupAdForm's once-a-day gate file can
 * be tested across days.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <memory>

#include "DisplayTestSupport.h"
#include "FakeBackend.h"
#include "QtPrinters.h"
#include "ScreenEdgePanel.h"
#include "lum/LumPopupForm.h"
#include "lum/Lumbase.h"
#include "platform/DateTimeText.h"
#include "platform/ProgramLocation.h"

namespace {

QRect AvailableArea() {
    // The available geometry leaves out the reserved panel, so its bottom is the row just above
    // the taskbar.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// True when the whole window, frame included, has the size and sits in the bottom right
// corner of the area above the taskbar (once the window manager has framed it).
void ExpectInTheCorner(const QWidget* form, QSize size = QSize(250, 200)) {
    // QTRY is needed because the window manager frames the window after it is shown; until then
    // the frame geometry may still be the bare client size.
    QTRY_COMPARE(form->frameGeometry().size(), size);
    EXPECT_EQ(form->frameGeometry().right(), AvailableArea().right());
    EXPECT_EQ(form->frameGeometry().bottom(), AvailableArea().bottom());
}

// Popups show only above a taskbar: a panel along the bottom edge, as on a desktop.
class WithTaskbar : public ::testing::Test {
protected:
    void SetUp() override {
        if (!lumtest::OnX11()) {
            GTEST_SKIP() << "no X display";
        }
        taskbar_ =
            std::make_unique<lumtest::ScreenEdgePanel>(lumtest::ScreenEdgePanel::Edge::Bottom, 40);
        // The panel must be reserved before any popup computes its place, or the corner would be
        // the bare screen's own.
        ASSERT_TRUE(taskbar_->WaitUntilReserved());
    }

private:
    std::unique_ptr<lumtest::ScreenEdgePanel> taskbar_;
};

using MessagePopup = WithTaskbar;
using PopupBookkeeping = WithTaskbar;
using UserPopup = WithTaskbar;
using NewsPopup = WithTaskbar;

TEST(PopupComponents, PublishTheirPropertiesWithTheirDefaults) {
    TLumPopupMsgForm message;
    TLumPopupNewsForm news;
    TLumPopupForm user;
    const QMetaObject& base = TLumCustomPopupForm::staticMetaObject;
    const int first = base.propertyOffset();
    // Exactly three properties are declared on the base class itself; those inherited from QObject
    // lie below propertyOffset.
    ASSERT_EQ(base.propertyCount() - first, 3);
    EXPECT_STREQ(base.property(first).name(), "FormHeight");
    EXPECT_STREQ(base.property(first + 1).name(), "FormWidth");
    EXPECT_STREQ(base.property(first + 2).name(), "Caption");
    for (const QObject* popup : {static_cast<QObject*>(&message), static_cast<QObject*>(&news),
                                 static_cast<QObject*>(&user)}) {
        // Every kind starts at 250 by 200, the size ExpectInTheCorner takes by default.
        EXPECT_EQ(popup->property("FormHeight"), 200);
        EXPECT_EQ(popup->property("FormWidth"), 250);
    }
    // Message and news popups come with captions of their own, while the user popup has none and
    // leaves the title to the user's window.
    EXPECT_EQ(message.property("Caption"), QStringLiteral("消息"));
    EXPECT_EQ(message.property("Msg"), QString());
    EXPECT_EQ(news.property("Caption"), QStringLiteral("网站新闻"));
    EXPECT_EQ(news.property("Url"), QString());
    EXPECT_EQ(user.property("Caption"), QString());
}

TEST_F(MessagePopup, ShowsTheTextInADialogStyledWindowAboveTheTaskbar) {
    TLumPopupMsgForm popup;
    // The CR LF pair is expected to reach the memo as a single newline.
    popup.Msg = QStringLiteral("第一行\r\n第二行");
    popup.Execute();
    ASSERT_EQ(popup.PopupCount(), 1);
    QWidget* form = popup.Popup(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    EXPECT_EQ(form->windowTitle(), QStringLiteral("消息"));
    EXPECT_EQ(form->windowType(), Qt::Dialog);
    ExpectInTheCorner(form);
    EXPECT_EQ(form->minimumSize(), form->maximumSize());  // not resizable

    auto* memo = form->findChild<QPlainTextEdit*>("MemoMsg");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("第一行\n第二行"));
    // The memo fills the whole client area with no frame, always shows a vertical scroll bar and
    // wraps at the widget's width.
    EXPECT_EQ(memo->geometry(), form->rect());
    EXPECT_EQ(memo->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(MessagePopup, SizeAndCaptionComeFromTheComponent) {
    TLumPopupMsgForm popup;
    popup.FormWidth = 320;
    popup.FormHeight = 120;
    popup.Caption = QStringLiteral("提醒");
    popup.Execute();
    QWidget* form = popup.Popup(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("提醒"));
    ExpectInTheCorner(form, QSize(320, 120));
}

TEST_F(PopupBookkeeping, ThreeWindowsShareThePlaceAndClosingOneRemovesOnlyIt) {
    TLumPopupMsgForm popup;
    for (int i = 0; i < 3; ++i) {
        popup.Msg = QString::number(i);
        popup.Execute();
    }
    ASSERT_EQ(popup.PopupCount(), 3);
    // QPointer turns null when its widget is destroyed, which lets the test see when the closed
    // window is gone.
    const QPointer<QWidget> first = popup.Popup(0), second = popup.Popup(1), third = popup.Popup(2);
    for (QWidget* form : {first.data(), second.data(), third.data()}) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        ExpectInTheCorner(form);
        // All three windows share one rectangle; later windows are not offset from the first.
        EXPECT_EQ(form->frameGeometry(), first->frameGeometry());
    }

    EXPECT_TRUE(second->close());
    EXPECT_EQ(popup.PopupCount(), 2);
    EXPECT_EQ(popup.Popup(0), first.data());
    EXPECT_EQ(popup.Popup(1), third.data());  // the last took the closed one's place
    EXPECT_FALSE(second.isNull()) << "destroyed inside its own close handling";
    // QTRY_VERIFY runs the event loop, and that is when the closed window's deferred deletion
    // happens.
    QTRY_VERIFY(second.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(third->isVisible());
}

TEST_F(PopupBookkeeping, DestroyingTheComponentDestroysTheOpenWindows) {
    auto popup = std::make_unique<TLumPopupMsgForm>();
    popup->Execute();
    popup->Execute();
    const QPointer<QWidget> first = popup->Popup(0), second = popup->Popup(1);
    // Destroying the component deletes every window still in its list at once, without waiting for
    // the event loop.
    popup.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST_F(PopupBookkeeping, FormCloseIgnoresWindowsThatAreNotItsOwn) {
    TLumPopupMsgForm popup;
    popup.Execute();
    QWidget stranger;
    QCloseEvent close;
    // A window not in the list and a null pointer both leave the list and the close event as they
    // were.
    popup.FormClose(&stranger, close);
    popup.FormClose(nullptr, close);
    EXPECT_EQ(popup.PopupCount(), 1);
    EXPECT_TRUE(close.isAccepted());  // left as it came
}

// A window whose own close handling refuses to close.
class StubbornForm final : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST_F(UserPopup, BuildsTheUsersWindowAndKeepsItWhileItRefusesToClose) {
    TLumPopupForm popup;
    popup.FormWidth = 300;
    popup.FormHeight = 100;
    QObject* sender = nullptr;
    // The handler gets the component as Sender and hands back a new window through the reference;
    // the component then adds that window to its list and places it in the corner.
    popup.OnPopupForm = [&](QObject* Sender, QWidget*& UserForm) {
        sender = Sender;
        UserForm = new StubbornForm;
        UserForm->setWindowTitle("mine");
    };
    popup.Execute();
    EXPECT_EQ(sender, &popup);
    ASSERT_EQ(popup.PopupCount(), 1);
    const QPointer<QWidget> form = popup.Popup(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->windowTitle(), "mine");  // the base applies no caption
    ExpectInTheCorner(form, QSize(300, 100));

    // StubbornForm ignores the close event, so close returns false and the window must stay in the
    // component's list.
    EXPECT_FALSE(form->close());
    QCoreApplication::processEvents();
    EXPECT_EQ(popup.PopupCount(), 1);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(UserPopup, NothingHappensWithoutAnEventOrWithoutAWindow) {
    TLumPopupForm popup;
    popup.Execute();  // unset
    EXPECT_EQ(popup.PopupCount(), 0);
    // Here the handler is called but leaves UserForm null, so no window is added either.
    bool called = false;
    popup.OnPopupForm = [&](QObject*, QWidget*&) { called = true; };
    popup.Execute();
    EXPECT_TRUE(called);
    EXPECT_EQ(popup.PopupCount(), 0);
}

// A news popup's web view once its page has loaded.
QWebEngineView* LoadedNews(TLumPopupNewsForm& popup) {
    popup.Execute();
    if (popup.PopupCount() != 1) {
        return nullptr;
    }
    auto* view = popup.Popup(0)->findChild<QWebEngineView*>("WebNews");
    if (view == nullptr) {
        return nullptr;
    }
    bool loaded = false;
    // The flag is set on loadFinished whatever the success argument; with view as context, the
    // connection ends when the view is destroyed.
    QObject::connect(view, &QWebEngineView::loadFinished, view, [&](bool) { loaded = true; });
    // Waits up to 30 seconds while processing events; a timeout or a missing view gives null,
    // which the callers assert against.
    return QTest::qWaitFor([&] { return loaded; }, 30000) ? view : nullptr;
}

TEST_F(NewsPopup, AnEmptyUrlShowsAnEmptyPage) {
    TLumPopupNewsForm popup;
    QWebEngineView* view = LoadedNews(popup);
    ASSERT_NE(view, nullptr);
    QWidget* form = popup.Popup(0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("网站新闻"));
    // An empty Url still loads about:blank, so the view has a page.
    EXPECT_EQ(view->url(), QUrl("about:blank"));
    EXPECT_EQ(view->geometry(), form->rect());
    ExpectInTheCorner(form);
}

TEST_F(NewsPopup, ThePageOpensNoBoxes) {
    QTemporaryDir folder;
    QFile page(folder.filePath("news.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // The script calls all three dialog functions and writes their results into the title; with no
    // boxes shown, confirm gives false and prompt gives null.
    page.write(
        "<html><body><script>"
        "alert('a'); var c = confirm('c'); var p = prompt('p', 'x');"
        "document.title = 'done:' + c + ':' + p;"
        "</script></body></html>");
    page.close();

    TLumPopupNewsForm popup;
    popup.Url = QUrl::fromLocalFile(page.fileName()).toString();
    bool boxSeen = false;
    QTimer watch;  // closes any box the page might open, so that a failure cannot hang
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            boxSeen = true;
            modal->close();
        }
    });
    // Polls every 50 ms for a modal widget while the page loads.
    watch.start(50);
    QWebEngineView* view = LoadedNews(popup);
    ASSERT_NE(view, nullptr);
    // The title proves the script ran to its end; boxSeen proves no dialog was open at any poll.
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("done:false:null"), 10000);
    EXPECT_FALSE(boxSeen);
}

// The gate file beside the test program, removed before and after each test.
class GateFile : public ::testing::Test {
protected:
    // Removing the file first means each test starts without a gate file.
    void SetUp() override { QFile::remove(Path()); }
    void TearDown() override {
        QFile::remove(Path());
        // One test leaves a folder at the path, which QFile::remove cannot delete.
        QDir(Path()).removeRecursively();
    }

    static QString Path() {
        // The file sits in the application folder, named after the executable with _ad.cfg
        // appended.
        return lum::GetAppPath() + QFileInfo(platform::ExecutableFilePath()).fileName() + "_ad.cfg";
    }
    static QByteArray Content() {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray TodayLine() const {
        // Today's date from the fake clock, in DateToStr's format, passed through ToAnsi and ended
        // with CR LF.
        return ToAnsi(DateToStr(TDateTime::FromQDateTime(clock->Now))) + "\r\n";
    }

    testsupport::ScopedFakeBackend clock;
};

TEST_F(GateFile, OpensOnceADay) {
    // Only the date counts: a later time on the same day keeps the gate shut, and one second past
    // midnight opens it again.
    clock->Now = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
    EXPECT_TRUE(lum::PopupAdForm());
    EXPECT_EQ(Content(), TodayLine());
    EXPECT_EQ(Path(),
              lum::GetAppPath() + QFileInfo(platform::ExecutableFilePath()).fileName() + "_ad.cfg");

    clock->Now = QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59));
    EXPECT_FALSE(lum::PopupAdForm());

    clock->Now = QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1));
    EXPECT_TRUE(lum::PopupAdForm());
    EXPECT_EQ(Content(), TodayLine());
    EXPECT_FALSE(lum::PopupAdForm());
}

TEST_F(GateFile, AnotherDateOrAnEmptyFirstLineOpensItAndIsReplaced) {
    clock->Now = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
    // Empty files, an empty first line before today's, an older date and unrelated text all count
    // as not today; each opens the gate and is overwritten with today's line.
    const QByteArray contents[] = {"", "\r\n", "\r\n" + TodayLine(), "2026/12/11\r\n",
                                   "other text"};
    for (const QByteArray& content : contents) {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        EXPECT_TRUE(lum::PopupAdForm()) << content.constData();
        EXPECT_EQ(Content(), TodayLine());
    }
}

TEST_F(GateFile, AFileThatCannotBeReadIsAnErrorNamingIt) {
    // A directory at the file's path makes reading it fail.
    ASSERT_TRUE(QDir().mkpath(Path()));  // a folder where the file should be
    try {
        lum::PopupAdForm();
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        // The folder is still there afterwards, so a failed read leaves the path as it was.
        EXPECT_TRUE(error.Message.contains(Path())) << error.what();
    }
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

}  // namespace
