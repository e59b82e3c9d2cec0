// Every address here is on 127.0.0.1: a listening socket the test opens itself, or a port
// that was just closed.

#include "platform/win32/Connectivity.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>

#include <stdexcept>
#include <string>

#include "support/BesideTests.h"

namespace {

using namespace platform::win32;

class WinsockSession final {
public:
    // WSAStartup returns 0 on success; cleanup runs only then, keeping the two calls paired.
    WinsockSession() { started_ = ::WSAStartup(MAKEWORD(2, 2), &data_) == 0; }
    ~WinsockSession() {
        if (started_) {
            ::WSACleanup();
        }
    }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;

private:
    WSADATA data_{};
    bool started_ = false;
};

// A TCP socket bound to a free port of 127.0.0.1; listening until closed. Connections are
// queued by the system and never accepted, which is all a connection test needs.
class LoopbackListener final {
public:
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    LoopbackListener() : socket_(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        int length = sizeof(address);
        if (socket_ == INVALID_SOCKET ||
            ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(socket_, SOMAXCONN) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("can not listen on 127.0.0.1");
        }
        // The port comes back in network byte order.
        port_ = ::ntohs(address.sin_port);
    }
    ~LoopbackListener() { Close(); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    unsigned short Port() const { return port_; }
    // Resetting the handle makes a second Close, including the destructor's, do nothing.
    void Close() {
        if (socket_ != INVALID_SOCKET) {
            ::closesocket(socket_);
            socket_ = INVALID_SOCKET;
        }
    }

private:
    SOCKET socket_ = INVALID_SOCKET;
    unsigned short port_ = 0;
};

std::wstring LoopbackUrl(unsigned short port, const std::wstring& path = L"/") {
    return L"http://127.0.0.1:" + std::to_wstring(port) + path;
}

// Pairs a display name with a check function so one set of tests runs against both calls.
struct ConnectionCheck {
    const char* name;
    bool (*check)(const std::wstring& address);
};

// Google Test uses this overload to print the parameter in failure messages.
void PrintTo(const ConnectionCheck& c, std::ostream* out) {
    *out << c.name;
}

class ConnectionCheckTest : public ::testing::TestWithParam<ConnectionCheck> {
protected:
    // Constructed before each test body, so sockets can be made in it.
    WinsockSession winsock_;
};

TEST_P(ConnectionCheckTest, TrueForAListeningPort) {
    const LoopbackListener listener;
    EXPECT_TRUE(GetParam().check(LoopbackUrl(listener.Port())));
    // A path and a non-ASCII query in the address do not change the result.
    EXPECT_TRUE(GetParam().check(LoopbackUrl(listener.Port(), L"/ver.php?id=澄川定时器")));
}

TEST_P(ConnectionCheckTest, FalseForAClosedPort) {
    LoopbackListener listener;
    const unsigned short port = listener.Port();
    // The port is read before closing, leaving a port with no listener.
    listener.Close();

    EXPECT_FALSE(GetParam().check(LoopbackUrl(port)));
}

INSTANTIATE_TEST_SUITE_P(
    BothCalls, ConnectionCheckTest,
    ::testing::Values(ConnectionCheck{"CheckNetPass", &CheckNetPass},
                      ConnectionCheck{"CheckInternetConnection", &CheckInternetConnection}),
    [](const ::testing::TestParamInfo<ConnectionCheck>& info) { return info.param.name; });

TEST(CheckNetPassTest, FalseWithoutTheLibraryOrItsEntry) {
    const WinsockSession winsock;
    const LoopbackListener listener;
    const std::wstring address = LoopbackUrl(listener.Port());

    EXPECT_FALSE(CheckNetPassThrough(L"no-such-library-4f1c.dll", address));
    EXPECT_FALSE(CheckNetPassThrough(win32test::BesideTests(L"no_entries_probe.dll"), address));
    // The same address passes once the library and its entry exist, so the two false results come
    // from the library and entry alone.
    EXPECT_TRUE(CheckNetPassThrough(L"wininet.dll", address));
}

}  // namespace
