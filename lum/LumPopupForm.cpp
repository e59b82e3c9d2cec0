#include "lum/LumPopupForm.h"

#include <QAuthenticator>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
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

// The place of a popup's whole window, frame included, kept on the window.
constexpr char FramePlaceProperty[] = "lumPopupFrame";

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
    // The taskbar: a panel that keeps an edge of the primary screen for itself, so the area
    // free for windows is smaller than the screen. Without one the form is destroyed unshown.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->availableGeometry() == screen->geometry()) {
        return;
    }
    // The dialog style: a title with a close button only, and a size of its own.
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
    // The whole window, frame included, is FormWidth x FormHeight, in the corner of the free
    // area.
    const QRect area = screen->availableGeometry();
    const QRect frame(area.right() - FormWidth + 1, area.bottom() - FormHeight + 1, FormWidth,
                      FormHeight);
    form->setProperty(FramePlaceProperty, frame);
    form->winId();
    FitIntoFrame(form.get());
    form->installEventFilter(this);
    QWidget* shown = form.release();
    FForms.Add(new OwnedPopupWindow(shown));
    shown->show();
}

void TLumCustomPopupForm::FitIntoFrame(QWidget* Form) {
    const QRect frame = Form->property(FramePlaceProperty).toRect();
    // Where the window manager draws the frame it tells its size only once it has framed the
    // window (X11); Windows knows it before. The inner window follows as soon as it is known.
    const QMargins margins = Form->windowHandle()->frameMargins();
    const QRect inner = frame.marginsRemoved(margins);
    if (Form->minimumSize() != inner.size() || Form->maximumSize() != inner.size()) {
        Form->setFixedSize(inner.size());
    }
    if (Form->geometry() != inner) {
        Form->setGeometry(inner);
    }
}

bool TLumCustomPopupForm::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type type = Event->type();
    if ((type == QEvent::Move || type == QEvent::Resize) && IndexOf(Watched) >= 0) {
        FitIntoFrame(static_cast<QWidget*>(Watched));
        return QObject::eventFilter(Watched, Event);
    }
    if (type != QEvent::Close || FClosing.contains(Watched) || IndexOf(Watched) < 0) {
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
