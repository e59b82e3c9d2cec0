/*
 * Connects SiteContent and RequestLog to a GuardedHttpServer. The constructor registers a refusal
 * listener and a pre-routing hook that logs each request and turns away methods other than GET and
 * HEAD. It then adds three GET routes, which httplib tries in the order registered. Bind sets the
 * public address the banner route puts in; Run then serves until Stop.
 */
#include "site/SiteServer.h"

#include "site/GuardedHttpServer.h"
#include "site/PublicUrl.h"

namespace site {
namespace {

std::string_view QueryOf(const std::string& target) {
    // The raw, undecoded query, pointing into target: "/ver.php?id=a&ver=b" gives "id=a&ver=b",
    // and with no '?' the query is empty.
    const size_t mark = target.find('?');
    return mark == std::string::npos ? std::string_view()
                                     : std::string_view(target).substr(mark + 1);
}

// Every route here answers GET (and so HEAD); heads that declare a body never get this far.
bool Refused(const httplib::Request& request, httplib::Response& response) {
    if (request.method == "GET" || request.method == "HEAD") {
        return false;
    }
    // The hook then reports Handled, so no route runs: a POST to /ver.php gets 405.
    response.status = 405;
    response.set_header("Allow", "GET, HEAD");
    return true;
}

}  // namespace

SiteServer::SiteServer(SiteContent content, RequestLog& log, const SiteLimits& limits)
    : content_(std::move(content)),
      log_(log),
      server_(std::make_unique<GuardedHttpServer>(limits)) {
    // A refused head is logged as the refusal, never as a request: it was not served.
    server_->SetRefusalListener([this](const HeadCheck& refusal) {
        log_.Write("refused " + std::to_string(refusal.Status) + ": " + refusal.Fault);
    });
    // Logged before routing, so the log keeps the order in which requests arrived.
    server_->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            log_.Write(request.method + " " + request.target);
            return Refused(request, response) ? httplib::Server::HandlerResponse::Handled
                                              : httplib::Server::HandlerResponse::Unhandled;
        });
    // The pattern must match the whole path, so its dot is escaped; a missing id or ver reads as
    // "", and the reply is "0".
    server_->Get("/ver\\.php", [this](const httplib::Request& request,
                                      httplib::Response& response) {
        const std::string_view query = QueryOf(request.target);
        response.set_content(
            content_.VersionReply(QueryValue(query, "id"), QueryValue(query, "ver")), "text/plain");
    });
    server_->Get("/ad/ad_cfg\\.php",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     const std::optional<std::string> config =
                         content_.AdConfig(QueryValue(QueryOf(request.target), "id"), publicUrl_);
                     if (config) {
                         response.set_content(*config, "text/plain; charset=utf-8");
                     } else {
                         // No valid id, or no ad/<id>.ini.
                         response.status = 404;
                     }
                 });
    // Registered last, so it only takes GET paths the routes above do not match; request.path is
    // the decoded path without the query.
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        SiteFile file = content_.File(request.path);
        switch (file.Result) {
            case SiteFile::Outcome::Found:
                response.set_content(std::move(file.Body), file.ContentType);
                break;
            case SiteFile::Outcome::Refused:
                response.status = 400;
                break;
            case SiteFile::Outcome::Missing:
                response.status = 404;
                break;
        }
    });
}

SiteServer::~SiteServer() = default;

int SiteServer::Bind(const std::string& host, int port) {
    const int bound = server_->BindWithBacklog(host, port);
    if (bound > 0 && publicUrl_.empty()) {
        publicUrl_ = ListeningUrl(host, bound);
    }
    return bound;
}

bool SiteServer::Run() {
    return server_->listen_after_bind();
}

void SiteServer::Stop() {
    server_->RequestStop();
}

}  // namespace site
