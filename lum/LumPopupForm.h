#pragma once

// Corner popup windows: small windows shown at the bottom right of the screen, directly above
// the taskbar, each at its final place at once. TLumCustomPopupForm builds (through
// OnPopupForm), places, shows and keeps them; its descendants say what a window holds.
// The once-a-day gate a program asks before it pops up an advertisement, lum::PopupAdForm, is
// declared in lum/Lumbase.h.
// GUI thread only.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

#include "lum/Lumbase.h"
#include "lum/Lumclasses.h"
#include "platform/BaseTypes.h"

class QCloseEvent;
class QPlainTextEdit;
class QWebEngineView;
class QWidget;

// Builds the window to show: sets UserForm to a new top-level widget, which the component
// then owns, or leaves it null to show nothing. An empty function is the unset event.
using TPopupFormEvent = std::function<void(QObject* Sender, QWidget*& UserForm)>;

class TLumCustomPopupForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(int FormHeight MEMBER FormHeight)
    Q_PROPERTY(int FormWidth MEMBER FormWidth)
    Q_PROPERTY(QString Caption MEMBER Caption)

public:
    explicit TLumCustomPopupForm(QObject* Owner = nullptr);
    // Destroys every popup window still open.
    ~TLumCustomPopupForm() override;
    Q_DISABLE_COPY_MOVE(TLumCustomPopupForm)

    // Builds a new window through OnPopupForm and shows it, dialog-styled, the whole window
    // (frame included) FormWidth x FormHeight, with its right and bottom edges on those of the
    // primary screen's available area (beside the taskbar, wherever the taskbar is). Earlier
    // windows stay open. Nothing happens when the event is unset or builds no window; a window
    // built while there is no taskbar (no panel keeps an edge of the screen) is destroyed
    // unshown.
    void Execute();
    // The close handler of every shown window: a window of this component leaves the list
    // (the last one takes its place) and is destroyed once its close handling has ended.
    // Anything else, null included, is ignored; the close event is left as it comes.
    void FormClose(QObject* Sender, QCloseEvent& Action);

    // The windows now shown, in list order.
    int PopupCount() const;
    QWidget* Popup(int Index) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    class OwnedPopupWindow;
    int IndexOf(const QObject* Form) const;
    // Sizes and places the window so that its frame covers the place chosen for it.
    static void FitIntoFrame(QWidget* Form);

    lum::TItems<OwnedPopupWindow> FForms;
    // Windows whose close event is being delivered to them right now.
    QSet<const QObject*> FClosing;

protected:
    TPopupFormEvent OnPopupForm;

public:
    int FormWidth = 250;
    int FormHeight = 200;
    UnicodeString Caption;
};

// A popup window holding a text.
class TLumPopupMsgForm final : public TLumCustomPopupForm {
    Q_OBJECT
    Q_PROPERTY(QString Msg MEMBER Msg)

public:
    // Caption "消息"; builds its windows with PopupForm.
    explicit TLumPopupMsgForm(QObject* Owner = nullptr);

    // A window filled by an editable, borderless memo named "MemoMsg" with a vertical scroll
    // bar, holding the lines of Msg; its title is Caption.
    void PopupForm(QObject* Sender, QWidget*& UserForm);

    UnicodeString Msg;

private:
    // The memo of the window built last; null once that window is gone.
    QPointer<QPlainTextEdit> FMemo;
};

// A popup window showing a web page, silently: the page can open no box, file chooser or
// permission question.
class TLumPopupNewsForm final : public TLumCustomPopupForm {
    Q_OBJECT
    Q_PROPERTY(QString Url MEMBER Url)

public:
    // Caption "网站新闻"; builds its windows with PopupForm.
    explicit TLumPopupNewsForm(QObject* Owner = nullptr);

    // A window filled by a web view named "WebNews" loading Url (an empty page for an empty
    // Url); its title is Caption.
    void PopupForm(QObject* Sender, QWidget*& UserForm);

    UnicodeString Url;

private:
    // The web view of the window built last; null once that window is gone.
    QPointer<QWebEngineView> FWebBrowser;
};

// A popup window that the user of the component builds in OnPopupForm.
class TLumPopupForm final : public TLumCustomPopupForm {
    Q_OBJECT

public:
    using TLumCustomPopupForm::OnPopupForm;
    using TLumCustomPopupForm::TLumCustomPopupForm;
};
