#include "site/SiteServer.h"

#include <httplib.h>

namespace site {
namespace {

std::string_view QueryOf(const std::string& target) {
    const size_t mark = target.find('?');
    return mark == std::string::npos ? std::string_view()
                                     : std::string_view(target).substr(mark + 1);
}

// The base address as the client reached us, for the addresses inside a configuration.
std::string SiteBase(const httplib::Request& request) {
    std::string host = request.get_header_value("Host");
    if (host.empty()) {
        host = request.local_addr + ":" + std::to_string(request.local_port);
    }
    return "http://" + host + "/";
}

}  // namespace

void RequestLog::Write(const std::string& line) {
    const std::lock_guard<std::mutex> lock(lock_);
    std::fputs(line.c_str(), stream_);
    std::fputc('\n', stream_);
    std::fflush(stream_);
}

SiteServer::SiteServer(SiteContent content, RequestLog& log)
    : content_(std::move(content)), log_(log), server_(std::make_unique<httplib::Server>()) {
    // Logged before routing, so the log keeps the order in which requests arrived.
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        log_.Write(request.method + " " + request.target);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->Get("/ver.php", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string_view query = QueryOf(request.target);
        response.set_content(
            content_.VersionReply(QueryValue(query, "id"), QueryValue(query, "ver")), "text/plain");
    });
    server_->Get(
        "/ad/ad_cfg.php", [this](const httplib::Request& request, httplib::Response& response) {
            const std::optional<std::string> config =
                content_.AdConfig(QueryValue(QueryOf(request.target), "id"), SiteBase(request));
            if (config) {
                response.set_content(*config, "text/plain; charset=utf-8");
            } else {
                response.status = 404;
            }
        });
    if (std::filesystem::is_directory(content_.FilesFolder())) {
        server_->set_mount_point("/", content_.FilesFolder().string());
    }
}

SiteServer::~SiteServer() = default;

int SiteServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        return server_->bind_to_any_port(host);
    }
    return server_->bind_to_port(host, port) ? port : -1;
}

bool SiteServer::Run() {
    return server_->listen_after_bind();
}

void SiteServer::Stop() {
    server_->stop();
}

}  // namespace site
