/*
 * Performs a blocking GET by running a local event loop on the calling thread until the reply
 * ends. A single-shot deadline first covers the connection, then restarts with the transfer time
 * once the head arrives, and an optional timer polls the cancel flag. Every limit goes through one
 * lambda that records the first reason and aborts the reply, which ends it. The loop then quits on
 * finished. Afterwards the recorded reason, the reply's own error and the HTTP status are folded
 * into one HttpResult.
 */
#include "platform/HttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace platform {
namespace {

// A cancel request is noticed within about this many milliseconds.
constexpr int CancelPollMs = 50;

// None means no limit of this function struck; the reply may still carry a network error of its
// own.
enum class Failure { None, TimedOut, TooLarge, Cancelled };

// The recorded reason wins; only for None does the text come from Qt's error string.
QString Describe(Failure failure, const QNetworkReply& reply) {
    switch (failure) {
        case Failure::TimedOut:
            return QStringLiteral("超时");
        case Failure::TooLarge:
            return QStringLiteral("内容过大");
        case Failure::Cancelled:
            return QStringLiteral("已取消");
        case Failure::None:
            break;
    }
    return reply.errorString();
}

}  // namespace

bool IsWebAddress(const QString& address) {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// Both early checks return before any network object exists, so a rejected or already cancelled
// request costs nothing.
HttpResult HttpGet(const QString& address, const HttpLimits& limits) {
    HttpResult result;
    if (!IsWebAddress(address)) {
        result.Error = QStringLiteral("不是 http/https 地址：%1").arg(address);
        return result;
    }
    if (limits.Cancel && limits.Cancel->load()) {
        result.Error = QStringLiteral("已取消：%1").arg(address);
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(address)};
    // Declared after the manager, so the reply is destroyed first.
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    Failure failure = Failure::None;
    QByteArray body;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QTimer cancelPoll;

    // Only the first reason is kept: a cancel that comes after a time-out has already aborted
    // still reports the time-out.
    const auto fail = [&](Failure why) {
        if (failure == Failure::None) {
            failure = why;
        }
        reply->abort();
    };
    // A declared Content-Length over the cap aborts before any body is downloaded; otherwise the
    // running deadline is restarted with the transfer time, e.g. 5000 ms for the head then 10000
    // ms for the body.
    const auto headArrived = [&] {
        bool known = false;
        const qint64 length =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > limits.MaxBodyBytes) {
            fail(Failure::TooLarge);
            return;
        }
        deadline.start(limits.TransferTimeoutMs);
    };

    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { fail(Failure::TimedOut); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, headArrived);
    // The actual size is checked as well, because the header may be absent or understate the body.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > limits.MaxBodyBytes) {
            fail(Failure::TooLarge);
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (limits.Cancel) {
        QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
            if (limits.Cancel->load()) {
                fail(Failure::Cancelled);
            }
        });
        cancelPoll.start(CancelPollMs);
    }
    deadline.start(limits.ConnectTimeoutMs);
    // A reply that is already finished would never emit finished again, so the loop would wait for
    // a timer.
    if (!reply->isFinished()) {
        // No user input while a caller on the GUI thread waits: only timers and sockets.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    deadline.stop();
    cancelPoll.stop();

    // Data left unread when finished arrived is collected here and checked against the cap once
    // more.
    if (failure == Failure::None) {
        body += reply->readAll();
        if (body.size() > limits.MaxBodyBytes) {
            failure = Failure::TooLarge;
        }
    }
    // Read even on failure; an absent status attribute converts to 0.
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool success = failure == Failure::None && reply->error() == QNetworkReply::NoError &&
                         result.Status >= 200 && result.Status < 300;
    if (success) {
        result.Ok = true;
        result.Body = std::move(body);
    } else if (failure == Failure::None && reply->error() == QNetworkReply::NoError) {
        result.Error = QStringLiteral("无法获取 %1：HTTP %2").arg(address).arg(result.Status);
    } else {
        result.Error = QStringLiteral("无法获取 %1：%2").arg(address, Describe(failure, *reply));
    }
    return result;
}

}  // namespace platform
