#include "lum/LumPopupForm.h"

#include <QAuthenticator>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "lum/Lumbase.h"
#include "platform/AtomicFile.h"
#include "platform/DateTimeText.h"
#include "platform/ProgramLocation.h"
#include "platform/SystemBackend.h"

// One shown popup window, owned: destroying the entry destroys the window, at once, or, for a
// window in the middle of its close handling, once the event loop has it back.
class TLumCustomPopupForm::OwnedPopupWindow final {
public:
    explicit OwnedPopupWindow(QWidget* form) : form_(form) {}
    ~OwnedPopupWindow() {
        if (!deferred_) {
            delete form_.data();
        } else if (form_) {
            form_->deleteLater();
        }
    }
    Q_DISABLE_COPY_MOVE(OwnedPopupWindow)

    QWidget* Form() const { return form_; }
    void DestroyLater() { deferred_ = true; }

private:
    QPointer<QWidget> form_;  // null once someone else has destroyed the window
    bool deferred_ = false;
};

namespace {

// A page that never interrupts: every box, file chooser, permission and credential question
// the page could raise is answered "no" without showing anything.
class SilentWebPage final : public QWebEnginePage {
public:
    explicit SilentWebPage(QObject* parent) : QWebEnginePage(parent) {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::fullScreenRequested, this,
                [](QWebEngineFullScreenRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
                [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
                [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
        // A null authenticator cancels the request.
        connect(
            this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
        connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
                [](const QUrl&, QAuthenticator* authenticator, const QString&) {
                    *authenticator = QAuthenticator();
                });
    }

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
        return false;
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
        return {};
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
};

// The builder of a descendant that fills its windows itself.
template <class Popup>
TPopupFormEvent OwnBuilder(Popup* popup) {
    return [popup](QObject* Sender, QWidget*& UserForm) { popup->PopupForm(Sender, UserForm); };
}

// A plain window with the title, filled by the control.
QWidget* FormFilledBy(std::unique_ptr<QWidget> control, const QString& title) {
    auto form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(control.release());
    form->setWindowTitle(title);
    return form.release();
}

// Line breaks of every convention start a new line.
QString AsLines(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    return lines;
}

}  // namespace

TLumCustomPopupForm::TLumCustomPopupForm(QObject* Owner) : QObject(Owner) {}

TLumCustomPopupForm::~TLumCustomPopupForm() = default;

void TLumCustomPopupForm::Execute() {
    if (!OnPopupForm) {
        return;
    }
    QWidget* built = nullptr;
    OnPopupForm(this, built);
    if (built == nullptr) {
        return;
    }
    std::unique_ptr<QWidget> form(built);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;  // nowhere to show it
    }
    // The dialog style: a title with a close button only, and a size of its own.
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
    form->setFixedSize(FormWidth, FormHeight);
    // The frame as far as the system tells it before the window is shown (nothing on X11).
    form->winId();
    const QMargins frame = form->windowHandle()->frameMargins();
    const QRect area = screen->availableGeometry();
    form->move(area.x() + area.width() - (FormWidth + frame.left() + frame.right()),
               area.y() + area.height() - (FormHeight + frame.top() + frame.bottom()));
    form->installEventFilter(this);
    QWidget* shown = form.release();
    FForms.Add(new OwnedPopupWindow(shown));
    shown->show();
}

bool TLumCustomPopupForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::Close || FClosing.contains(Watched) || IndexOf(Watched) < 0) {
        return QObject::eventFilter(Watched, Event);
    }
    // The window's own close handling goes first and may refuse; FormClose runs only for a
    // close that goes ahead.
    auto* close = static_cast<QCloseEvent*>(Event);
    FClosing.insert(Watched);
    QCoreApplication::sendEvent(Watched, close);
    FClosing.remove(Watched);
    if (close->isAccepted()) {
        FormClose(Watched, *close);
    }
    return true;
}

void TLumCustomPopupForm::FormClose(QObject* Sender, QCloseEvent& /*Action*/) {
    const int index = IndexOf(Sender);
    if (index < 0) {
        return;
    }
    // Qt is still closing the window: it may be destroyed only when control is back in the
    // event loop.
    FForms.GetItem(index)->DestroyLater();
    FForms.Delete(index, false);
}

int TLumCustomPopupForm::PopupCount() const {
    return FForms.GetCount();
}

QWidget* TLumCustomPopupForm::Popup(int Index) const {
    return FForms.GetItem(Index)->Form();
}

int TLumCustomPopupForm::IndexOf(const QObject* Form) const {
    if (Form == nullptr) {
        return -1;
    }
    for (int i = 0; i < FForms.GetCount(); ++i) {
        if (FForms.GetItem(i)->Form() == Form) {
            return i;
        }
    }
    return -1;
}

TLumPopupMsgForm::TLumPopupMsgForm(QObject* Owner) : TLumCustomPopupForm(Owner) {
    Caption = QStringLiteral("消息");
    OnPopupForm = OwnBuilder(this);
}

void TLumPopupMsgForm::PopupForm(QObject* /*Sender*/, QWidget*& UserForm) {
    auto memo = std::make_unique<QPlainTextEdit>();
    memo->setObjectName(QStringLiteral("MemoMsg"));
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setPlainText(AsLines(Msg));
    FMemo = memo.get();
    UserForm = FormFilledBy(std::move(memo), Caption);
}

TLumPopupNewsForm::TLumPopupNewsForm(QObject* Owner) : TLumCustomPopupForm(Owner) {
    Caption = QStringLiteral("网站新闻");
    OnPopupForm = OwnBuilder(this);
}

void TLumPopupNewsForm::PopupForm(QObject* /*Sender*/, QWidget*& UserForm) {
    auto browser = std::make_unique<QWebEngineView>();
    browser->setObjectName(QStringLiteral("WebNews"));
    browser->setPage(new SilentWebPage(browser.get()));
    browser->setUrl(Url.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl::fromUserInput(Url));
    FWebBrowser = browser.get();
    UserForm = FormFilledBy(std::move(browser), Caption);
}

namespace lum {

bool PopupAdForm() {
    const QString fileName = GetAppPath() + QFileInfo(platform::ExecutableFilePath()).fileName() +
                             QStringLiteral("_ad.cfg");
    const QString today =
        DateToStr(TDateTime::FromQDateTime(platform::Backend().CurrentDateTime()));
    bool open = true;
    if (QFileInfo::exists(fileName)) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        const QString firstLine =
            FromAnsi(platform::ReadWholeFile(fileName)).split(lineBreak).constFirst();
        open = firstLine != today;
    }
    platform::WriteFileAtomically(fileName, ToAnsi(today + QStringLiteral("\r\n")));
    return open;
}

}  // namespace lum
