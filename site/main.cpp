// chengchuan-site: the reference service site of the timer.
//
//   chengchuan-site --root DIR [--host ADDRESS] [--port N] [--public-url URL] [--log FILE]
//
// Serves DIR (see SiteContent.h) on ADDRESS (127.0.0.1 unless told otherwise) and port N (0,
// the default, picks a free one). "{{site}}" in a banner configuration becomes URL, or the
// listening address without --public-url. Prints "listening on http://ADDRESS:PORT/" once
// bound, then one line per request to FILE, or to standard output without --log. Ends on
// SIGINT or SIGTERM. The limits each client is held to are those of SiteLimits.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "site/PublicUrl.h"
#include "site/SiteServer.h"

namespace {

struct Options {
    std::string Root;
    std::string Host = "127.0.0.1";
    int Port = 0;
    std::string PublicUrl;
    std::string LogFile;
};

int Usage(const char* problem) {
    std::fprintf(stderr,
                 "chengchuan-site: %s\n"
                 "usage: chengchuan-site --root DIR [--host ADDRESS] [--port N] "
                 "[--public-url URL] [--log FILE]\n",
                 problem);
    return 2;
}

bool ParsePort(const std::string& text, int& port) {
    try {
        size_t used = 0;
        port = std::stoi(text, &used);
        return used == text.size() && port >= 0 && port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            return Usage(("missing value after " + name).c_str());
        }
        const std::string value = argv[++i];
        if (name == "--root") {
            options.Root = value;
        } else if (name == "--host") {
            options.Host = value;
        } else if (name == "--port") {
            if (!ParsePort(value, options.Port)) {
                return Usage(("not a port: " + value).c_str());
            }
        } else if (name == "--public-url") {
            if (!site::IsPublicUrl(value)) {
                return Usage(("--public-url must be an absolute http:// or https:// address "
                              "ending in \"/\": " +
                              value)
                                 .c_str());
            }
            options.PublicUrl = value;
        } else if (name == "--log") {
            options.LogFile = value;
        } else {
            return Usage(("unknown option " + name).c_str());
        }
    }
    if (options.Root.empty()) {
        return Usage("--root is required");
    }

    // Signals are taken by one thread of our own, so the server threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::FILE* logStream = stdout;
    if (!options.LogFile.empty()) {
        logStream = std::fopen(options.LogFile.c_str(), "a");
        if (logStream == nullptr) {
            std::fprintf(stderr, "chengchuan-site: cannot open log file %s: %s\n",
                         options.LogFile.c_str(), std::strerror(errno));
            return 1;
        }
    }
    try {
        site::RequestLog log(logStream);
        site::SiteServer server(site::SiteContent(options.Root), log);
        server.SetPublicUrl(options.PublicUrl);
        const int port = server.Bind(options.Host, options.Port);
        if (port < 0) {
            std::fprintf(stderr, "chengchuan-site: cannot listen on %s port %d\n",
                         options.Host.c_str(), options.Port);
            return 1;
        }
        std::printf("listening on %s\n", site::ListeningUrl(options.Host, port).c_str());
        std::fflush(stdout);

        std::thread stopper([&server, &stopSignals] {
            int received = 0;
            sigwait(&stopSignals, &received);
            server.Stop();
        });
        const bool served = server.Run();
        if (stopper.joinable()) {
            // Run ended by itself: wake the signal thread so it can be joined.
            pthread_kill(stopper.native_handle(), SIGTERM);
            stopper.join();
        }
        return served ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "chengchuan-site: %s\n", error.what());
        return 1;
    }
}
