// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uUdpSocket.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace {

// Turns the socket's bound port number into the text form that Bind and Connect take, so a socket
// bound to "0" can be reached on the number the system chose.
std::string PortText(const TUdpSocket& socket) {
    return std::to_string(socket.LocalPort());
}

// Two sockets on 127.0.0.1, on ports the system picks, connected to each other.
class TUdpPair : public testing::Test {
protected:
    // Both sockets must be bound before either port number is known, so both binds come before
    // either connect; each is then connected to the other.
    void SetUp() override {
        ASSERT_TRUE(a.Bind("127.0.0.1", "0"));
        ASSERT_TRUE(b.Bind("127.0.0.1", "0"));
        ASSERT_TRUE(a.Connect("127.0.0.1", PortText(b)));
        ASSERT_TRUE(b.Connect("127.0.0.1", PortText(a)));
    }
    std::string ReceiveOn(TUdpSocket& socket, int timeoutMs = 200) {
        char buffer[2048];
        const int n = socket.Receive(buffer, sizeof buffer, timeoutMs);
        return n < 0 ? std::string("<none>") : std::string(buffer, std::size_t(n));
    }
    TUdpSocket a, b;
};

// Three sends give three datagrams, not one joined stream: the empty send still arrives as a
// zero-length datagram with LastError kUdpOk, and only the fourth receive, with its 10 ms timeout,
// reports kUdpTimeout.
TEST_F(TUdpPair, EachSendIsOneDatagram) {
    ASSERT_TRUE(a.Send("#1F1;"));
    ASSERT_TRUE(a.Send("#2F2;"));
    ASSERT_TRUE(a.Send(""));
    EXPECT_EQ(ReceiveOn(b), "#1F1;");
    EXPECT_EQ(ReceiveOn(b), "#2F2;");
    EXPECT_EQ(ReceiveOn(b), "");
    EXPECT_EQ(b.LastError(), kUdpOk);
    EXPECT_EQ(ReceiveOn(b, 10), "<none>");
    EXPECT_EQ(b.LastError(), kUdpTimeout);
}

// The wait must last about the 10 ms asked for (9 ms allows for clock rounding) and end well under
// a second.
TEST_F(TUdpPair, ReceiveTimesOutAfterItsTimeout) {
    char buffer[16];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(b.Receive(buffer, sizeof buffer, 10), -1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(b.LastError(), kUdpTimeout);
    EXPECT_GE(waited, std::chrono::milliseconds(9));
    EXPECT_LT(waited, std::chrono::seconds(1));
}

// The stranger's datagram is sent first, yet b returns only a's; the next 20 ms receive finding
// nothing shows the stranger's datagram was dropped, not held back.
TEST_F(TUdpPair, TakesDatagramsOnlyFromTheConnectedPeer) {
    TUdpSocket stranger;
    ASSERT_TRUE(stranger.Bind("127.0.0.1", "0"));
    ASSERT_TRUE(stranger.Connect("127.0.0.1", PortText(b)));
    ASSERT_TRUE(stranger.Send("#9F9;"));
    ASSERT_TRUE(a.Send("#1F1;"));
    EXPECT_EQ(ReceiveOn(b), "#1F1;");
    EXPECT_EQ(ReceiveOn(b, 20), "<none>");
}

// Both failed Connect calls leave the earlier peer in place, so the next send still reaches b.
TEST_F(TUdpPair, ReconnectingToABadAddressKeepsThePeer) {
    EXPECT_FALSE(a.Connect("not an address", "15005"));
    EXPECT_FALSE(a.Connect("127.0.0.1", "x"));
    ASSERT_TRUE(a.Send("#3F3;"));
    EXPECT_EQ(ReceiveOn(b), "#3F3;");
}

// Each case makes Bind fail: a port above 65535, a negative, empty or trailing-text port, an
// address octet above 255, an empty address, and a port already held by first; each failure must
// set a LastError other than kUdpOk and a non-empty text.
TEST(TUdpSocket, RejectsBadAddressesAndBusyPorts) {
    TUdpSocket first;
    ASSERT_TRUE(first.Bind("127.0.0.1", "0"));
    const std::string busy = PortText(first);
    struct TCase {
        const char* ip;
        std::string port;
    };
    for (const TCase& c : {TCase{"127.0.0.1", "70000"}, TCase{"127.0.0.1", "-1"},
                           TCase{"127.0.0.1", ""}, TCase{"127.0.0.1", "15005x"},
                           TCase{"300.1.1.1", "0"}, TCase{"", "0"}, TCase{"127.0.0.1", busy}}) {
        TUdpSocket socket;
        EXPECT_FALSE(socket.Bind(c.ip, c.port)) << c.ip << ":" << c.port;
        EXPECT_NE(socket.LastError(), kUdpOk);
        EXPECT_FALSE(socket.LastErrorText().empty());
    }
    // A socket that was never bound refuses Connect, Send and Receive alike.
    TUdpSocket unbound;
    EXPECT_FALSE(unbound.Connect("127.0.0.1", "15005"));
    EXPECT_FALSE(unbound.Send("x"));
    char buffer[4];
    EXPECT_EQ(unbound.Receive(buffer, sizeof buffer, 1), -1);
}

// Port 0 is accepted by Bind, where the system picks a port, but not as a peer port; a host name
// such as localhost is accepted as a peer address.
TEST(TUdpSocket, ConnectNeedsAPeerPort) {
    TUdpSocket socket;
    ASSERT_TRUE(socket.Bind("127.0.0.1", "0"));
    EXPECT_FALSE(socket.Connect("127.0.0.1", "0"));
    EXPECT_TRUE(socket.Connect("localhost", "15005"));
}

} // namespace
