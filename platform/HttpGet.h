#pragma once

// One blocking HTTP GET, usable on any thread that may run a Qt event loop (the GUI thread or
// a QThread worker): it runs a local event loop on the calling thread until the reply is in,
// a time-out strikes, the body grows past its cap, or the caller cancels.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>

namespace platform {

// Body caps of the online extras.
constexpr qint64 ConfigBodyLimit = 64 * 1024;
constexpr qint64 PictureBodyLimit = 4 * 1024 * 1024;

struct HttpLimits {
    // From the request until the reply's head has arrived (name look-up and connection
    // included), then from there until the body is complete: at most 15 s in all.
    int ConnectTimeoutMs = 5000;
    int TransferTimeoutMs = 10000;
    // A body longer than this is a failure; nothing of it is returned.
    qint64 MaxBodyBytes = ConfigBodyLimit;
    // Polled while waiting; when it turns true the request is aborted as a failure.
    const std::atomic<bool>* Cancel = nullptr;
};

struct HttpResult {
    // True only for a complete 2xx reply within the limits.
    bool Ok = false;
    // The HTTP status, 0 when no reply head arrived.
    int Status = 0;
    QByteArray Body;
    // Why the request failed, naming the address; empty when Ok.
    QString Error;
};

// True for an absolute http or https address with a host: the only addresses the online
// extras fetch or hand to the browser.
bool IsWebAddress(const QString& address);

// GETs the address as given (nothing is escaped beyond what a URL cannot carry). Only http and
// https are fetched; any other scheme fails at once. Redirects are followed as Qt does by
// default (never from https to http). Never throws.
HttpResult HttpGet(const QString& address, const HttpLimits& limits);

}  // namespace platform
