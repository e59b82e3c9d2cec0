/*
 * Tests the site at every level: SiteContent answering version checks, banner configurations and
 * files from a data folder; the URL, query and log helpers; SiteServer run in this process against
 * raw sockets; and the built program run as a child process. LocalSite owns a SiteServer on a free
 * loopback port, serving on its own thread and logging into a temporary file. RawClient writes
 * bytes straight to a TCP socket, so malformed, partial and oversized requests reach the server
 * exactly as written. RunningSite starts the program with --port 0 and learns its address from the
 * first line it prints.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "AlarmFixtures.h"
#include "FakeBackend.h"
#include "lum/LumAdImage.h"
#include "lum/LumCheckUpdate.h"
#include "lum/Lumbase.h"
#include "site/PublicUrl.h"
#include "site/RequestLog.h"
#include "site/SiteContent.h"
#include "site/SiteServer.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

using site::SiteContent;
using site::SiteFile;
using site::SiteLimits;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testsupport::ReadFile;
using testsupport::ScopedFakeBackend;
using testsupport::WriteFile;

namespace {

// A data folder of one product released on 2011-07-01, with a banner configuration.
struct SiteFolder {
    // QTemporaryDir deletes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir Root;
    SiteFolder() {
        // The ad folder must exist before its configuration is written into it.
        QDir(Root.path()).mkpath("ad");
        // broken has a release date that is no date, so asking about it checks that an unreadable
        // date answers 0 rather than failing.
        WriteFile(Root.filePath("products.ini"),
                  "[zimo_ticker]\nrelease_date=2011-07-01\n[broken]\nrelease_date=July\n");
        // {{site}} is replaced by the address passed to AdConfig, as the next test checks for both
        // image_url and link_url.
        WriteFile(Root.filePath("ad/zimo_ticker.ini"),
                  "[set]\nflag=qxad\ncount=1\n[ad0]\nimage_url={{site}}a.jpg\nlink_url={{site}}\n");
    }
    // A new SiteContent per call, reading the folder as it stands at that moment.
    SiteContent Content() const { return SiteContent(Root.path().toStdString()); }
};

TEST(SiteContent, AnswersOneOnlyForAReleaseLaterThanTheAskedDate) {
    SiteFolder folder;
    const SiteContent content = folder.Content();
    struct Case {
        const char* Id;
        const char* Version;
        const char* Expected;
    };
    // Only a well-formed date strictly before the release answers 1: 2011-06-18 is before
    // 2011-07-01. The release day itself, a later day, a date without zero padding, an empty
    // version, an unknown or broken product and a path-like id all answer 0.
    const Case cases[] = {
        {"zimo_ticker", "2011-06-18", "1"}, {"zimo_ticker", "2011-07-01", "0"},
        {"zimo_ticker", "2012-01-01", "0"}, {"zimo_ticker", "2011-6-18", "0"},
        {"zimo_ticker", "", "0"},           {"other", "2000-01-01", "0"},
        {"broken", "2000-01-01", "0"},      {"../products", "2000-01-01", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(content.VersionReply(c.Id, c.Version), c.Expected) << c.Id << " " << c.Version;
    }
}

TEST(SiteContent, ServesTheProductsConfigurationWithItsOwnAddressFilledIn) {
    SiteFolder folder;
    const SiteContent content = folder.Content();
    const auto config = content.AdConfig("zimo_ticker", "http://127.0.0.1:8080/");
    ASSERT_TRUE(config);
    EXPECT_NE(config->find("image_url=http://127.0.0.1:8080/a.jpg"), std::string::npos);
    EXPECT_NE(config->find("link_url=http://127.0.0.1:8080/\n"), std::string::npos);
    // Unknown, empty, hidden, slashed or parent-stepping ids, and an id that already carries the
    // .ini suffix, must name no configuration.
    for (const char* id : {"unknown", "../products", "", ".hidden", "a/b", "zimo_ticker.ini"}) {
        EXPECT_FALSE(content.AdConfig(id, "http://x/")) << id;
    }
}

TEST(SiteContent, ReadsDatesAndQueriesStrictly) {
    // Dates become yyyymmdd integers, so comparing two numbers compares two days.
    EXPECT_EQ(SiteContent::ParseDate("2011-06-18"), 20110618);
    for (const char* text :
         {"2011-02-30", "2011-13-01", "2011/06/18", "11-06-18", "2011-06-1x", " 2011-06-18"}) {
        EXPECT_FALSE(SiteContent::ParseDate(text)) << text;
    }
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The double & leaves an empty segment between the pairs, which is skipped.
    EXPECT_EQ(site::ParseQuery("id=zimo_ticker&&ver=2011-06-18"),
              Pairs({{"id", "zimo_ticker"}, {"ver", "2011-06-18"}}));
    // Only empty segments are dropped: a key without = gets an empty value, and an empty key is
    // kept.
    EXPECT_EQ(site::ParseQuery("&a&b=&=c"), Pairs({{"a", ""}, {"b", ""}, {"", "c"}}));
    // The first match wins, and the value comes back still percent-encoded.
    EXPECT_EQ(site::QueryValue("id=a%20b&id=second", "id"), "a%20b");
    EXPECT_EQ(site::QueryValue("", "id"), "");
}

TEST(SiteContent, RefusesAFolderThatIsNoFolder) {
    // A root that does not exist makes the constructor throw rather than build an empty site.
    EXPECT_THROW(SiteContent("/no/such/folder/anywhere"), std::runtime_error);
}

// files/ with a picture, an index page, and links: one that stays inside, one to a file and one
// to a folder outside the data folder (both made here, beside it).
struct LinkedFolder {
    SiteFolder Site;
    QTemporaryDir Outside;
    LinkedFolder() {
        // files/ is the only folder whose contents may be served; Outside is a separate temporary
        // folder next to the data folder.
        const QDir files(Site.Root.filePath("files"));
        files.mkpath("ad");
        WriteFile(files.filePath("index.html"), "<p>index</p>");
        WriteFile(files.filePath("ad/a.jpg"), "jpeg bytes");
        WriteFile(Outside.filePath("secret.txt"), "outside secret");
        QDir(Outside.path()).mkpath("etc");
        WriteFile(Outside.filePath("etc/shadow"), "outside shadow");
        // alias.jpg points to a file inside files/, so it must be served like its target.
        QFile::link(files.filePath("ad/a.jpg"), files.filePath("alias.jpg"));
        // This link and the next one resolve into Outside, so neither may be served although both
        // names lie inside files/.
        QFile::link(Outside.filePath("secret.txt"), files.filePath("passwd_link"));
        QFile::link(Outside.filePath("etc"), files.filePath("etc_link"));
        // A relative link from files/ad up two levels to products.ini: inside the data folder, but
        // not inside files/.
        QFile::link("../../" + QDir(Site.Root.path()).relativeFilePath("products.ini"),
                    files.filePath("ad/products_link"));
    }
};

TEST(SiteContent, ServesAFileOnlyWhenItsRealPlaceIsInsideFiles) {
    LinkedFolder folder;
    const SiteContent content = folder.Site.Content();
    using Outcome = SiteFile::Outcome;
    struct Case {
        const char* Path;
        Outcome Expected;
        const char* Body;
    };
    // Refused is for paths malformed as written, such as a dot segment, a backslash or no leading
    // slash. Missing is for well-formed paths whose file is absent, is a folder, or really lies
    // outside files/, so a link out looks the same as no file. Only "/" maps to index.html; a
    // folder path ending in a slash finds no index.
    const Case cases[] = {
        {"/ad/a.jpg", Outcome::Found, "jpeg bytes"},
        {"/", Outcome::Found, "<p>index</p>"},
        {"/alias.jpg", Outcome::Found, "jpeg bytes"},  // a link that stays inside
        {"/passwd_link", Outcome::Missing, ""},
        {"/etc_link/shadow", Outcome::Missing, ""},
        {"/ad/products_link", Outcome::Missing, ""},  // the data folder, but not files/
        {"/ad", Outcome::Missing, ""},                // a folder is no file
        {"/ad/", Outcome::Missing, ""},               // ... nor does it have an index
        {"/nothing.jpg", Outcome::Missing, ""},
        {"/../products.ini", Outcome::Refused, ""},
        {"/ad/./a.jpg", Outcome::Refused, ""},
        {"/ad\\a.jpg", Outcome::Refused, ""},
        {"relative.jpg", Outcome::Refused, ""},
    };
    for (const Case& c : cases) {
        const SiteFile file = content.File(c.Path);
        EXPECT_EQ(file.Result, c.Expected) << c.Path;
        EXPECT_EQ(file.Body, c.Body) << c.Path;
    }
    // A NUL or another control character in the decoded path names no file at all.
    for (const std::string& path : {std::string("/index.html\0.jpg", 16),
                                    std::string("/ad/a.jpg\n"), std::string("/\x1b[0m")}) {
        // The explicit length 16 keeps the NUL and the ".jpg" after it inside the std::string;
        // built from a C string it would end at the NUL.
        EXPECT_EQ(content.File(path).Result, Outcome::Refused);
    }
    // The content type follows the file's extension, and the index page is served as UTF-8 HTML.
    EXPECT_EQ(content.File("/ad/a.jpg").ContentType, "image/jpeg");
    EXPECT_EQ(content.File("/").ContentType, "text/html; charset=utf-8");
}

TEST(SitePublicUrl, TakesOnlyAnAbsoluteWebAddressEndingInASlash) {
    for (const char* url :
         {"http://127.0.0.1:8080/", "https://cdn.example.com/timer/", "HTTP://Example.COM/",
          "http://[::1]:80/", "http://site.example/a%20b/", "http://s.example/x=1&y=2/"}) {
        // Accepted: http or https in any letter case, an IPv6 literal in brackets, a port, and
        // percent escapes or query-like characters inside the path, provided the address ends in a
        // slash.
        EXPECT_TRUE(site::IsPublicUrl(url)) << url;
    }
    for (const char* url :
         {"", "/relative/", "ftp://example.com/", "http://example.com", "http:///",
          "http://example.com/?a=1/", "http://example.com/#top/", "http://user@example.com/",
          "http://exa mple.com/", "http://example.com/a b/", "http://example.com/a;b/",
          "http://example.com/\n[set]/", "http://example.com:0/", "http://example.com:99999/",
          "http://example.com:/", "http://[::1/", "http://example.com/%zz/", "mailto:a@b/"}) {
        // Refused: no scheme or another scheme, no final slash, an empty host, a query, fragment
        // or user part, blanks, a semicolon, a newline, ports 0, 99999 or empty, an unclosed
        // bracket and a bad percent escape.
        EXPECT_FALSE(site::IsPublicUrl(url)) << url;
    }
    EXPECT_EQ(site::ListeningUrl("127.0.0.1", 8080), "http://127.0.0.1:8080/");
    // An IPv6 listening address is written in brackets so its colons are not read as a port.
    EXPECT_EQ(site::ListeningUrl("::1", 8080), "http://[::1]:8080/");
}

TEST(SiteLog, WritesControlCharactersAndTheBackslashAsHex) {
    const std::pair<std::string, std::string> cases[] = {
        {"GET /ver.php?id=a&&ver=b", "GET /ver.php?id=a&&ver=b"},
        {"GET /a\r\nGET /forged", "GET /a\\x0D\\x0AGET /forged"},
        {"GET /\x1b[31mred", "GET /\\x1B[31mred"},
        {std::string("GET /a\0b", 8), "GET /a\\x00b"},
        {"GET /\x7f\\x41", "GET /\\x7F\\x5Cx41"},
        {"GET /澄川", "GET /澄川"},
    };
    for (const auto& [line, expected] : cases) {
        // Control bytes, DEL and the backslash become \xHH in upper-case hex, so a CRLF cannot
        // start a log line of its own. Escaping the backslash too keeps a literal "\x41" apart
        // from an escaped byte: it is logged as \x5Cx41. UTF-8 text passes unchanged.
        EXPECT_EQ(site::EscapeForLog(line), expected) << expected;
    }
}

// --- the server, in this process, against clients that misbehave ---

// The site serving a data folder on a free port of 127.0.0.1 until destroyed.
class LocalSite final {
public:
    explicit LocalSite(const QString& root, const SiteLimits& limits = SiteLimits(),
                       const std::string& publicUrl = {})
        : logStream_(std::fopen(logDir_.filePath("requests.log").toLocal8Bit().constData(), "w")),
          log_(logStream_),
          server_(SiteContent(root.toStdString()), log_, limits) {
        server_.SetPublicUrl(publicUrl);
        // Port 0 lets the system pick a free port, and Bind returns the one it chose.
        port_ = server_.Bind("127.0.0.1", 0);
        // Run blocks until Stop, hence its own thread; the destructor stops and joins it before
        // closing the stream that server_ logs to.
        serving_ = std::thread([this] { server_.Run(); });
    }
    ~LocalSite() {
        server_.Stop();
        serving_.join();
        std::fclose(logStream_);
    }
    int Port() const { return port_; }
    QStringList LogLines() const {
        // Empty pieces are skipped, so the final newline adds no empty entry.
        return QString::fromUtf8(ReadFile(logDir_.filePath("requests.log")))
            .split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir logDir_;
    std::FILE* logStream_;
    site::RequestLog log_;
    site::SiteServer server_;
    int port_ = -1;
    std::thread serving_;
};

// One TCP connection to 127.0.0.1 written byte for byte, as no HTTP library would.
class RawClient final {
public:
    explicit RawClient(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval sendLimit{2, 0};  // a site that reads nothing never blocks a test
        setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
        // A failed connect is only recorded; tests that need the connection assert on Connected.
        connected_ =
            ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawClient() { ::close(socket_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return connected_; }
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a write to a connection the site has closed into an error return
            // instead of SIGPIPE, which would end the test process.
            const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            // send may take only part of the buffer; the rest goes out on the next turn, and any
            // error or timeout returns false.
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }
    // All the site sends until it closes the connection; none when it is still open after
    // `limit`.
    std::optional<std::string> ReadToEnd(std::chrono::milliseconds limit) {
        std::string received;
        const Clock::time_point until = Clock::now() + limit;
        // The clock is read again after every poll, so all the waits together never go past until.
        for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
            pollfd watched{socket_, POLLIN, 0};
            // Rounded up, so less than a millisecond left still waits 1 ms rather than polling
            // with 0 over and over.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
            if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
                // A timeout or poll error reads nothing; the loop condition decides whether time
                // is left for another try.
                continue;
            }
            char chunk[4096];
            const ssize_t got = ::recv(socket_, chunk, sizeof(chunk), 0);
            if (got <= 0) {
                return received;  // closed, or reset after what came before
            }
            received.append(chunk, static_cast<size_t>(got));
        }
        // The connection was still open when time ran out; whatever arrived is discarded.
        return std::nullopt;
    }

private:
    int socket_;
    bool connected_ = false;
};

std::string Get(const std::string& target, const std::string& headers = "Host: x\r\n") {
    // Connection: close asks the site to close after its reply, so ReadToEnd sees the end of the
    // connection instead of waiting out keep-alive.
    return "GET " + target + " HTTP/1.1\r\n" + headers + "Connection: close\r\n\r\n";
}

// Status line and body of a reply read to its end; empty when the connection stayed open.
std::string Exchange(int port, const std::string& request) {
    RawClient client(port);
    client.Send(request);
    return client.ReadToEnd(5s).value_or("");
}

std::string BodyOf(const std::string& reply) {
    // The body starts after the first empty line; a reply without one has no body here.
    const size_t end = reply.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

TEST(SiteServer, HandsOutItsPublicAddressWhateverTheHostHeaderSays) {
    struct Case {
        std::string PublicUrl;
        std::string Expected;  // empty: the address the site listens on
    };
    const Case cases[] = {{"", ""},
                          {"https://cdn.example.com/timer/", "https://cdn.example.com/timer/"}};
    for (const Case& c : cases) {
        LocalSite site(SITE_DATA_FOLDER, SiteLimits(), c.PublicUrl);
        const std::string expected =
            c.Expected.empty() ? site::ListeningUrl("127.0.0.1", site.Port()) : c.Expected;
        // A foreign host, another loopback port and no Host field at all must leave the handed-out
        // address unchanged.
        for (const char* host : {"Host: evil.example\r\n", "Host: 127.0.0.1:1\r\n", ""}) {
            const std::string config =
                BodyOf(Exchange(site.Port(), Get("/ad/ad_cfg.php?id=zimo_ticker", host)));
            EXPECT_NE(config.find("image_url=" + expected + "ad/banner0.jpg\n"), std::string::npos)
                << host << config;
            // Neither the foreign host nor the wrong port may appear anywhere in the
            // configuration.
            EXPECT_EQ(config.find("evil"), std::string::npos) << host;
            EXPECT_EQ(config.find("127.0.0.1:1/"), std::string::npos) << host;
        }
    }
}

TEST(SiteServer, RefusesANulOrALinkOutOfTheFolderInsteadOfServingAFile) {
    LinkedFolder folder;
    LocalSite site(folder.Site.Root.path());
    // %00 decodes to NUL and %2e%2e to .., and both are refused with 400 after decoding. Links
    // that leave files/ get 404, and no reply may contain the text of the files outside.
    const std::pair<const char*, const char*> cases[] = {
        {"/ad/a.jpg", "HTTP/1.1 200"},
        {"/alias.jpg", "HTTP/1.1 200"},
        {"/index.html%00.jpg", "HTTP/1.1 400"},
        {"/ad/a.jpg%00", "HTTP/1.1 400"},
        {"/passwd_link", "HTTP/1.1 404"},
        {"/etc_link/shadow", "HTTP/1.1 404"},
        {"/ad/%2e%2e/%2e%2e/products.ini", "HTTP/1.1 400"},
    };
    for (const auto& [target, status] : cases) {
        const std::string reply = Exchange(site.Port(), Get(target));
        // rfind with position 0 returns 0 only when the reply begins with the status.
        EXPECT_EQ(reply.rfind(status, 0), 0u) << target << ": " << reply.substr(0, 40);
        EXPECT_EQ(reply.find("outside"), std::string::npos) << target;
    }
}

TEST(SiteServer, LogsEachRequestOnOneLineWithControlCharactersEscaped) {
    LocalSite site(SITE_DATA_FOLDER);
    // A plain request first, so the log holds one ordinary line before the refusal.
    Exchange(site.Port(), Get("/ver.php?id=zimo_ticker&&ver=2011-06-18"));
    // Refused, and quoted in the log and in the reply only escaped.
    const std::string reply = Exchange(site.Port(), Get("/a\x1b]0;owned\x07/b\x7f"));
    EXPECT_EQ(BodyOf(reply), "the request target holds a blank or control character: "
                             "\"/a\\x1B]0;owned\\x07/b\\x7F\"\n");
    // Exactly two lines: the refusal stays on one line, with ESC, BEL and DEL written as hex, just
    // as the reply quotes them.
    EXPECT_EQ(site.LogLines(),
              QStringList({"GET /ver.php?id=zimo_ticker&&ver=2011-06-18",
                           "refused 400: the request target holds a blank or control character: "
                           "\"/a\\x1B]0;owned\\x07/b\\x7F\""}));
}

TEST(SiteServer, RefusesOversizedRequestsEarlyAndClosesTheConnection) {
    const SiteLimits limits;
    std::string manyHeaders = "GET / HTTP/1.1\r\nHost: x\r\n";
    // Four times the line limit in short fields, so only the number of lines is over.
    for (size_t i = 0; i < limits.MaxHeadLines * 4; ++i) {
        manyHeaders += "X-" + std::to_string(i) + ": y\r\n";
    }
    manyHeaders += "\r\n";
    // Each line is within httplib's own line limit; together they are over ours.
    std::string bigHead = "GET / HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; bigHead.size() <= limits.MaxHeadBytes; ++i) {
        bigHead += "X-" + std::to_string(i) + ": " + std::string(4000, 'a') + "\r\n";
    }
    bigHead += "\r\n";
    // An unread body must not be taken for a request of its own.
    const std::string smuggled = Get("/index.html");
    struct Case {
        const char* Name;
        std::string Request;
        const char* Status;  // how the reply begins; "" for any reply or none
    };
    // A field line with no CRLF at all must still be refused once it is too long; a request line
    // of MaxHeadBytes gets 414. Any body on a GET, even one shorter than a request, gets 413
    // unread, as does a POST; a chunked GET gets 400 and a PUT 405.
    const Case cases[] = {
        {"many headers", manyHeaders, "HTTP/1.1 431"},
        {"a large head", bigHead, "HTTP/1.1 431"},
        {"a long field line", "GET / HTTP/1.1\r\nX-A: " + std::string(limits.MaxFieldLineBytes, 'a'),
         "HTTP/1.1 431"},
        {"a long request line", "GET /" + std::string(limits.MaxHeadBytes, 'a') + " HTTP/1.1\r\n",
         "HTTP/1.1 414"},
        {"a GET with a large body",
         "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000\r\n\r\n", "HTTP/1.1 413"},
        {"a GET with a chunked body",
         "GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 400"},
        {"a body that looks like a request",
         "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(smuggled.size()) +
             "\r\n\r\n" + smuggled,
         "HTTP/1.1 413"},
        {"a POST", "POST /ver.php HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello",
         "HTTP/1.1 413"},
        {"a PUT without a body", "PUT /index.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
         "HTTP/1.1 405"},
    };
    LocalSite site(SITE_DATA_FOLDER);
    for (const Case& c : cases) {
        RawClient client(site.Port());
        client.Send(c.Request);
        // ReadToEnd returns a value only once the site closes, so an empty optional means the
        // connection was left open.
        const std::optional<std::string> reply = client.ReadToEnd(3s);
        ASSERT_TRUE(reply) << c.Name << ": the connection stayed open";
        EXPECT_EQ(reply->rfind(c.Status, 0), 0u) << c.Name << ": " << reply->substr(0, 40);
        // A second status line anywhere after the first byte would mean a body was read as a
        // request of its own.
        EXPECT_EQ(reply->find("HTTP/1.1", 1), std::string::npos) << c.Name << ": two replies";
        // Refused before a body was read, the site goes on past the stated megabyte.
        if (c.Request.find("1000000000") != std::string::npos) {
            // More than the site reads away before it closes (4 MiB).
            EXPECT_FALSE(client.Send(std::string(32 << 20, 'z'))) << "the site read the body";
        }
    }
    // Still answering everyone else.
    EXPECT_EQ(Exchange(site.Port(), Get("/index.html")).rfind("HTTP/1.1 200", 0), 0u);
}

// Figures small enough for a test to outlast them quickly.
SiteLimits ShortLimits(size_t workers) {
    // Short read, write, deadline and keep-alive figures, so connections end within a second or
    // two; the caller chooses the number of workers and may lengthen some figures afterwards.
    SiteLimits limits;
    limits.Workers = workers;
    limits.ReadTimeout = 1000ms;
    limits.WriteTimeout = 1000ms;
    limits.RequestDeadline = 2000ms;
    limits.KeepAliveIdle = 1000ms;
    limits.CrowdedGrace = 300ms;
    return limits;
}

TEST(SiteServer, SlowAndIdleClientsLeaveRoomForEveryoneElse) {
    struct Case {
        const char* Name;
        SiteLimits Limits;
        int Slow;
        int Idle;
    };
    // Time-outs far longer than the wait allowed here: only room made at once passes.
    SiteLimits patient = ShortLimits(4);
    patient.ReadTimeout = patient.KeepAliveIdle = patient.RequestDeadline = 60s;
    // The site's default figures against 28 clients, four workers against the same 28, and 48 slow
    // clients with none idle.
    const Case cases[] = {
        {"the site's own figures", SiteLimits(), 16, 12},
        {"more clients than workers", patient, 16, 12},
        {"a crowd of slow clients", patient, 48, 0},
    };
    for (const Case& c : cases) {
        LocalSite site(SITE_DATA_FOLDER, c.Limits);
        std::vector<std::unique_ptr<RawClient>> crowd;
        for (int i = 0; i < c.Slow + c.Idle; ++i) {
            crowd.push_back(std::make_unique<RawClient>(site.Port()));
            ASSERT_TRUE(crowd.back()->Connected());
            if (i < c.Slow) {
                // Stops in the middle of a field name, so the head is never complete and the
                // worker waits for more.
                crowd.back()->Send("GET /index.html HTTP/1.1\r\nHo");  // and nothing more
            }
        }
        std::this_thread::sleep_for(200ms);  // the crowd has taken up the workers
        const Clock::time_point start = Clock::now();
        const std::string reply =
            Exchange(site.Port(), Get("/ver.php?id=zimo_ticker&&ver=2011-06-18"));
        const auto waited = Clock::now() - start;
        EXPECT_EQ(BodyOf(reply), "1") << c.Name;
        // Under 3 s, far short of the 60 s limits of patient, so the answer cannot have waited for
        // one of those to run out.
        EXPECT_LT(waited, 3s) << c.Name;
    }
}

TEST(SiteServer, EveryConnectionEndsByItselfWhenItsOwnLimitRunsOut) {
    SiteLimits limits = ShortLimits(8);
    limits.KeepAliveIdle = 600ms;  // each figure its own, to tell which one ended a connection
    struct Case {
        const char* Name;
        std::string Opening;
        std::chrono::milliseconds TrickleEvery;  // 0: nothing more after the opening
        std::chrono::milliseconds Limit;
    };
    const Case cases[] = {
        // Idle from the start, or after a first reply: the keep-alive wait.
        {"idle", "", 0ms, limits.KeepAliveIdle},
        {"idle after a reply", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", 0ms, limits.KeepAliveIdle},
        // Half a head, then silence: the read time-out.
        {"silent", "GET / HTTP/1.1\r\n", 0ms, limits.ReadTimeout},
        // A byte well within every read time-out: the deadline of the request.
        {"trickling", "GET / HTTP/1.1\r\n", 200ms, limits.RequestDeadline},
    };
    LocalSite site(SITE_DATA_FOLDER, limits);
    for (const Case& c : cases) {
        RawClient client(site.Port());
        const Clock::time_point start = Clock::now();
        client.Send(c.Opening);
        bool closed = false;
        // Each case gets 1.5 s past its own limit before the connection counts as still open.
        while (!closed && Clock::now() - start < c.Limit + 1500ms) {
            // A trickling client reads for one interval between bytes; the others poll in 50 ms
            // steps.
            const auto step = c.TrickleEvery > 0ms ? c.TrickleEvery : 50ms;
            closed =
                client.ReadToEnd(step).has_value() || (c.TrickleEvery > 0ms && !client.Send("X"));
        }
        const auto lasted = Clock::now() - start;
        EXPECT_TRUE(closed) << c.Name << ": still open";
        // Lasting at least the limit less 150 ms shows that no shorter limit ended it: idle near
        // 600 ms, silent near 1000 ms, trickling near 2000 ms.
        EXPECT_GT(lasted, c.Limit - 150ms) << c.Name << ": ended before its limit";
    }
}

TEST(SiteServer, StopsPromptlyWhileClientsHoldConnectionsOpen) {
    SiteLimits patient;
    // With 60 s limits, no client connection can end by timing out within the 2 s the stop is
    // given.
    patient.ReadTimeout = patient.KeepAliveIdle = patient.RequestDeadline = 60s;
    auto site = std::make_unique<LocalSite>(SITE_DATA_FOLDER, patient);
    std::vector<std::unique_ptr<RawClient>> crowd;
    for (int i = 0; i < 8; ++i) {
        crowd.push_back(std::make_unique<RawClient>(site->Port()));
        // Half the clients send half a head and half send nothing, covering a worker reading a
        // head and one waiting for its first byte.
        crowd.back()->Send(i % 2 == 0 ? "GET / HTTP/1.1\r\n" : "");
    }
    std::this_thread::sleep_for(200ms);
    const Clock::time_point start = Clock::now();
    site.reset();  // stops and joins the serving thread
    // Stopping must not wait for any client's limits to run out.
    EXPECT_LT(Clock::now() - start, 2s);
}

// --- the program ---

// Runs chengchuan-site on a free port of 127.0.0.1 for the duration of a test.
class RunningSite final {
public:
    RunningSite(const QString& root, const QString& logFile, const QStringList& more = {}) {
        // Port 0 makes the program pick a free port, and it prints "listening on URL" as its first
        // output line.
        process_.start(SITE_PROGRAM,
                       QStringList({"--root", root, "--port", "0", "--log", logFile}) + more);
        // base_ stays empty when no line arrives within 10 s or the line does not match; each test
        // asserts on that first.
        if (process_.waitForReadyRead(10000)) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            const auto match =
                QRegularExpression("^listening on (http://127\\.0\\.0\\.1:\\d+/)$").match(line);
            if (match.hasMatch()) {
                base_ = match.captured(1);
            }
        }
    }
    // A program still running, for example after a failed assertion, is killed so it does not
    // outlive the test.
    ~RunningSite() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QString Base() const { return base_; }
    int Port() const { return base_.section(':', 2).chopped(1).toInt(); }
    // Asks the site to end (SIGTERM) and returns its exit code.
    int Stop() {
        process_.terminate();
        process_.waitForFinished(10000);
        // A crash or kill reports -1 instead of an exit code.
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    QProcess process_;
    QString base_;
};

QStringList LogLines(const QString& path) {
    return QString::fromUtf8(ReadFile(path)).split('\n', Qt::SkipEmptyParts);
}

TEST(SiteProgram, ServesTheBannerAndTheUpdateCheckAndLogsEveryRequestInOrder) {
    ScopedFakeBackend fake;
    fake->Answers = {false};
    QTemporaryDir logs;
    const QString logFile = logs.filePath("requests.log");
    RunningSite site(SITE_DATA_FOLDER, logFile);
    ASSERT_FALSE(site.Base().isEmpty()) << "the site did not say where it listens";

    EXPECT_TRUE(lum::CheckNetPass(site.Base()));

    TLumAdImageDates dates;
    dates.SetUrl(site.Base() + "ad/ad_cfg.php?id=zimo_ticker");
    dates.Execute();
    // Both pictures listed in the configuration must have been fetched and decoded, the second as
    // a GIF.
    ASSERT_EQ(dates.GetCount(), 2);
    EXPECT_NE(dates.GetItem(0)->Graphic(), nullptr);
    EXPECT_NE(dates.GetItem(1)->Graphic(), nullptr);
    EXPECT_EQ(dates.GetItem(1)->AdDate().ImageFormat, "gif");

    TLumCheckUpdate check;
    check.ID = "zimo_ticker";
    check.Version = "2011-06-18";
    check.Url = site.Base() + "ver.php";
    check.Goto = site.Base();
    QSignalSpy checked(&check, &TLumCheckUpdate::Checked);
    check.Execute();
    ASSERT_TRUE(checked.wait(15000));
    // The first argument of the Checked signal must be true, for version 2011-06-18.
    EXPECT_TRUE(checked.front().front().toBool());
    ASSERT_EQ(fake->Boxes.size(), 1u);

    // SIGTERM must end the program with exit code 0; the log is read only after that.
    EXPECT_EQ(site.Stop(), 0);
    // Exactly these four lines in the order sent: the configuration, both pictures, then the
    // update check.
    EXPECT_EQ(LogLines(logFile), QStringList({
                                     "GET /ad/ad_cfg.php?id=zimo_ticker",
                                     "GET /ad/banner0.jpg",
                                     "GET /ad/banner1.gif",
                                     "GET /ver.php?id=zimo_ticker&&ver=2011-06-18",
                                 }));
}

TEST(SiteProgram, HandsOutTheGivenPublicUrl) {
    QTemporaryDir logs;
    RunningSite site(SITE_DATA_FOLDER, logs.filePath("requests.log"),
                     {"--public-url", "https://cdn.example.com/timer/"});
    ASSERT_FALSE(site.Base().isEmpty()) << "the site did not say where it listens";
    // A foreign Host field must not change the address the configuration hands out.
    const std::string config =
        BodyOf(Exchange(site.Port(), Get("/ad/ad_cfg.php?id=zimo_ticker", "Host: evil.example\r\n")));
    EXPECT_NE(config.find("image_url=https://cdn.example.com/timer/ad/banner0.jpg"),
              std::string::npos)
        << config;
    EXPECT_EQ(site.Stop(), 0);
}

TEST(SiteProgram, RefusesEveryAmbiguousHeadAndNeverServesWhatItsBodyHides) {
    QTemporaryDir logs;
    const QString logFile = logs.filePath("requests.log");
    RunningSite site(SITE_DATA_FOLDER, logFile);
    ASSERT_FALSE(site.Base().isEmpty()) << "the site did not say where it listens";
    // What a reader that disagreed on where the first request ends would serve next.
    const std::string hidden = "GET /smuggled HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string length = std::to_string(hidden.size());
    // A zero-size last chunk ends the chunked body at once, so the hidden request follows straight
    // after it.
    const std::string chunked = "0\r\n\r\n" + hidden;
    std::string manyFields;
    for (int i = 0; i < 100; ++i) {
        manyFields += "X-" + std::to_string(i) + ": y\r\n";
    }
    struct Case {
        const char* Name;
        std::string Fields;  // field lines, each with its CRLF
        std::string Body;
        const char* Status;
    };
    // Every ambiguous head must get 400. A clean Content-Length on this GET still gets 413, and
    // 100 fields get 431. "two hosts" adds a Host to the one the request already carries.
    const Case cases[] = {
        {"two lengths, 0 first", "Content-Length: 0\r\nContent-Length: " + length + "\r\n", hidden,
         "400"},
        {"two lengths, 0 last", "Content-Length: " + length + "\r\nContent-Length: 0\r\n", hidden,
         "400"},
        {"a blank before the colon of a length", "Content-Length : " + length + "\r\n", hidden,
         "400"},
        {"a blank before the colon of chunked", "Transfer-Encoding : chunked\r\n", chunked, "400"},
        {"chunked", "Transfer-Encoding: chunked\r\n", chunked, "400"},
        {"chunked and a length", "Content-Length: 0\r\nTransfer-Encoding: chunked\r\n", chunked,
         "400"},
        {"a folded length", "Content-Length: 0\r\n " + length + "\r\n", hidden, "400"},
        {"a folded field", "X-Note: a\r\n b\r\n", "", "400"},
        {"a length of 00", "Content-Length: 00\r\n", "", "400"},
        {"two hosts", "Host: y\r\n", "", "400"},
        {"a bare LF", "X-Note: a\nContent-Length: " + length + "\r\n", hidden, "400"},
        {"a plain length", "Content-Length: " + length + "\r\n", hidden, "413"},
        {"too many fields", manyFields, "", "431"},
    };
    // One refusal per connection: a single reply with the expected status, and exactly one new log
    // line starting "refused STATUS: ", counted from the log length taken before sending.
    const auto refusedOnce = [&](const std::string& request, const std::string& status) {
        const int logged = LogLines(logFile).size();
        RawClient client(site.Port());
        client.Send(request);
        // A connection left open yields "(still open)", which fails the status check with a
        // readable message.
        const std::string reply = client.ReadToEnd(5s).value_or("(still open)");
        EXPECT_EQ(reply.rfind("HTTP/1.1 " + status + " ", 0), 0u) << reply.substr(0, 60);
        EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos) << "two replies";
        const QStringList lines = LogLines(logFile).mid(logged);
        ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.front().startsWith(QString::fromStdString("refused " + status + ": ")))
            << lines.front().toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        refusedOnce("GET /index.html HTTP/1.1\r\nHost: x\r\n" + c.Fields + "\r\n" + c.Body,
                    c.Status);
    }
    {
        SCOPED_TRACE("a request line of a megabyte");
        // A one-mebibyte target must be refused with 414 before it is read to the end.
        refusedOnce("GET /" + std::string(1 << 20, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "414");
    }
    // The near misses are served.
    const std::string served =
        Exchange(site.Port(), Get("/index.html", "Host:\tx \r\nContent-Length: 0\r\n"
                                                 "X-Transfer-Encoding: chunked\r\n"));
    EXPECT_EQ(served.rfind("HTTP/1.1 200", 0), 0u) << served.substr(0, 60);
    EXPECT_EQ(site.Stop(), 0);
    // No log line names /smuggled, so no hidden request was ever taken for one of its own.
    EXPECT_EQ(LogLines(logFile).filter("smuggled"), QStringList());
    // The last logged line is the near miss that was served.
    EXPECT_EQ(LogLines(logFile).back(), "GET /index.html");
}

TEST(SiteProgram, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        QStringList Arguments;
        int ExitCode;
        const char* Reason;
    };
    // Usage errors exit with 2; a root that is not a folder exits with 1.
    const Case cases[] = {
        {{}, 2, "--root is required"},
        {{"--root", SITE_DATA_FOLDER, "--port", "http"}, 2, "not a port: http"},
        {{"--root", SITE_DATA_FOLDER, "--colour"}, 2, "missing value after --colour"},
        {{"--root", "/no/such/folder"}, 1, "not a folder: /no/such/folder"},
        {{"--root", SITE_DATA_FOLDER, "--public-url", "http://example.com"},
         2,
         "--public-url must be an absolute http:// or https:// address ending in \"/\": "
         "http://example.com"},
        {{"--root", SITE_DATA_FOLDER, "--public-url", "file:///srv/"}, 2, "file:///srv/"},
    };
    for (const Case& c : cases) {
        QProcess process;
        process.start(SITE_PROGRAM, c.Arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), c.ExitCode) << c.Reason;
        // The reason must appear on standard error.
        EXPECT_TRUE(process.readAllStandardError().contains(c.Reason)) << c.Reason;
    }
}

}  // namespace
