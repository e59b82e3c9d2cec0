#include "lum/LumCheckUpdate.h"

#include "lum/LumLog.h"
#include "lum/LumThread.h"
#include "lum/Lumbase.h"
#include "platform/HttpGet.h"

namespace {

// The reply is one character; anything near the configuration cap is not a reply of ours.
constexpr qint64 ReplyBodyLimit = platform::ConfigBodyLimit;

}  // namespace

TLumCheckUpdate::TLumCheckUpdate(QObject* Owner)
    : QObject(Owner), FLink(lum::TReceiverLink::Create(this)) {}

TLumCheckUpdate::~TLumCheckUpdate() = default;

UnicodeString TLumCheckUpdate::RequestUrl(const UnicodeString& Url, const UnicodeString& ID,
                                          const UnicodeString& Version) {
    return Url + QStringLiteral("?id=") + ID + QStringLiteral("&&ver=") + Version;
}

bool TLumCheckUpdate::IsNewVersionReply(const QByteArray& Reply) {
    return Reply == "1";
}

void TLumCheckUpdate::Execute() {
    const UnicodeString address = RequestUrl(Url, ID, Version);
    const std::shared_ptr<lum::TReceiverLink> link = FLink;
    TLumCheckUpdate* self = this;  // used only in the call posted back through the link
    CreateLumThread(
        [address, link, self] {
            platform::HttpLimits limits;
            limits.MaxBodyBytes = ReplyBodyLimit;
            limits.Cancel = &link->Detached();
            const platform::HttpResult reply = platform::HttpGet(address, limits);
            if (!reply.Ok) {
                // Never shown to the user: the check is simply not made this time.
                qCInfo(lum::LogOnline) << "update check failed:" << reply.Error;
            }
            const bool newVersion = reply.Ok && IsNewVersionReply(reply.Body);
            // The posted call runs on this object's thread, and only while the object lives.
            link->Post([self, newVersion] { self->ReplyArrived(newVersion); });
        },
        false);
}

void TLumCheckUpdate::ReplyArrived(bool NewVersion) {
    if (NewVersion) {
        if (OnNewVersion) {
            OnNewVersion(nullptr);
        } else {
            ShowMsg();
        }
    }
    Q_EMIT Checked(NewVersion);
}

void TLumCheckUpdate::ShowMsg() {
    const UnicodeString question =
        Message.isEmpty() ? QStringLiteral("有新版本软件是否查看？") : Message;
    if (lum::AskBox(question, QStringLiteral("询问"))) {
        lum::ShellOpen(Goto, UnicodeString(), UnicodeString());
    }
}
