#pragma once

// Asks the service site, with one HTTP GET, whether a newer release exists and, if so, asks the
// user whether to look at it. The request runs on a worker thread; the question is asked on
// the GUI thread when the reply is in, so the caller's thread never waits for the network.

#include <QObject>
#include <functional>
#include <memory>

#include "platform/BaseTypes.h"

namespace lum {
class TReceiverLink;
}

class TLumCheckUpdate final : public QObject {
    Q_OBJECT

public:
    explicit TLumCheckUpdate(QObject* Owner = nullptr);
    ~TLumCheckUpdate() override;
    Q_DISABLE_COPY_MOVE(TLumCheckUpdate)

    // The request address, to the letter: Url + "?id=" + ID + "&&ver=" + Version.
    static UnicodeString RequestUrl(const UnicodeString& Url, const UnicodeString& ID,
                                    const UnicodeString& Version);
    // Only a reply of exactly "1" means a newer release: no trimming, so "1\n" or " 1" do not.
    static bool IsNewVersionReply(const QByteArray& Reply);

    // Starts one check and returns at once. When the reply means a newer release, OnNewVersion
    // is raised (with a null Sender) or else ShowMsg runs, on this object's thread. Failures
    // of the request are never shown; they are logged to "chengchuan.online".
    void Execute();
    // Asks Message (or the built-in question) titled "询问" and opens Goto on OK.
    void ShowMsg();

    UnicodeString ID;
    UnicodeString Version;
    UnicodeString Message;
    UnicodeString Url;
    UnicodeString Goto;
    std::function<void(QObject* Sender)> OnNewVersion;

Q_SIGNALS:
    // After a check has been dealt with (question answered or event raised, or nothing to do).
    void Checked(bool NewVersion);

private:
    void ReplyArrived(bool NewVersion);

    std::shared_ptr<lum::TReceiverLink> FLink;
};
