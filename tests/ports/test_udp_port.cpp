// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uUDPPort.h"

#include "formula/uCompiledElement.h"
#include "ports/PortTestSupport.h"

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

// An instrument reading one channel: counts how often the hub calls it.
class TCountingElement : public TCompiledElement {
public:
    explicit TCountingElement(const char* source, int kind = ioNumericInput) {
        SetSource(source);
        IOKind = kind;
        if (TokeniseSource() && kind != ioTextInput) ParseTokens();
    }
    void SetValue(double) override { ++calls; }
    void SetText(const std::string&) override { ++calls; }
    std::atomic<int> calls{0};
};

TEST(TUDPPort, NewPortStaysOnLoopback) {
    TPortList list;
    TUDPPort& port = list.AddPort<TUDPPort>();
    EXPECT_EQ(port.Ip(), "127.0.0.1");
    EXPECT_EQ(port.Port(), "15005");
    // Another loopback address: the port does not talk to itself.
    EXPECT_EQ(port.ClientIp(), "127.0.0.2");
    EXPECT_EQ(port.ClientPort(), "15005");
    EXPECT_FALSE(port.FilterActive());
    EXPECT_EQ(port.FilterLow(), 50);
    EXPECT_EQ(port.FilterHigh(), 999);
    EXPECT_FALSE(port.IsConnected());
    EXPECT_EQ(port.Kind(), TPortKind::Udp);
    port.SetClientIp("10.0.0.7");
    port.SetClientPort("4000");
    EXPECT_EQ(port.Description(), "UDP 10.0.0.7 /4000");
}

// One UDP port of the program, connected to a device socket on 127.0.0.1, and receiving.
class TUdpPortConcurrency : public testing::Test {
protected:
    void SetUp() override {
        list.SetHub(&hub);
        list.SetMonitor(&monitor.feed);
        ASSERT_TRUE(device.Bind("127.0.0.1", "0"));
        port.SetPort(FreeUdpPort());
        port.SetClientIp("127.0.0.1");
        port.SetClientPort(std::to_string(device.LocalPort()));
        ASSERT_TRUE(device.Connect("127.0.0.1", port.Port()));
        ASSERT_TRUE(list.ConnectAll());
        list.StartAll();
    }
    void TearDown() override { list.DisconnectAll(); }

    // The device sends datagrams, then one marker; once the marker is in, the port has
    // handled everything before it (one thread, datagrams in order). Channel 49 is a
    // broadcast channel, so no filter holds the marker back.
    void Deliver(std::initializer_list<std::string> datagrams) {
        for (const std::string& d : datagrams)
            ASSERT_TRUE(device.Send(d));
        const double marker = ++markers;
        ASSERT_TRUE(device.Send("#49F" + std::to_string(int(marker)) + ";"));
        ASSERT_TRUE(WaitFor([&] { return ChannelValue(hub, 49) == marker; }));
    }

    std::string DeviceReceives(int timeoutMs = 500) {
        char buffer[512];
        const int n = device.Receive(buffer, sizeof buffer, timeoutMs);
        return n < 0 ? "<none>" : std::string(buffer, std::size_t(n));
    }

    TTerminal hub;
    TTermLog monitor;
    TPortList list;
    TUDPPort& port = list.AddPort<TUDPPort>();
    TUdpSocket device;
    int markers = 0;
};

TEST_F(TUdpPortConcurrency, FramesEveryCommandOfADatagram) {
    Deliver({"#1F1;#2F2,5;xx#3SHallo Welt;#4F1.5,2;"});
    EXPECT_EQ(ChannelValue(hub, 1), 1.0);
    EXPECT_EQ(ChannelValue(hub, 2), 2.5);
    EXPECT_EQ(ChannelText(hub, 3), "Hallo Welt");
    EXPECT_EQ(ChannelValue(hub, 4), 0.0);
}

TEST_F(TUdpPortConcurrency, NeverJoinsACommandAcrossDatagrams) {
    Deliver({"#5F1", ";", "#6F2", "3;"});
    EXPECT_EQ(ChannelValue(hub, 5), 0.0);
    EXPECT_EQ(ChannelValue(hub, 6), 0.0);
}

TEST_F(TUdpPortConcurrency, SilentOnlyAfterASlashInTheSameDatagram) {
    TCountingElement reader("#3");
    hub.AddDependent(3, &reader);
    if (!hub.ProcessCommand("#3F0;", nullptr, false)) {
        hub.ClearDependents();
        GTEST_SKIP() << "the hub calls no instruments yet";
    }
    reader.calls = 0;
    SCOPED_TRACE("the silent command updates the channel but calls no instrument");
    Deliver({"/#3F5;"});
    EXPECT_EQ(ChannelValue(hub, 3), 5.0);
    EXPECT_EQ(reader.calls.load(), 0);
    // A "/" at the end of one datagram does not silence the next one's first command.
    Deliver({"x/", "#3F6;"});
    EXPECT_EQ(ChannelValue(hub, 3), 6.0);
    EXPECT_EQ(reader.calls.load(), 1);
    hub.ClearDependents();
}

TEST_F(TUdpPortConcurrency, ReceiveFilterPassesBroadcastAndBoundedChannels) {
    port.SetFilterActive(true);
    port.SetFilterLow(100);
    port.SetFilterHigh(200);
    Deliver({"#300F1;#30F1;#150F1;#99F1;#200F1;"});
    EXPECT_EQ(ChannelValue(hub, 300), 0.0);
    EXPECT_EQ(ChannelValue(hub, 99), 0.0);
    EXPECT_EQ(ChannelValue(hub, 30), 1.0);
    EXPECT_EQ(ChannelValue(hub, 150), 1.0);
    EXPECT_EQ(ChannelValue(hub, 200), 1.0);
}

TEST_F(TUdpPortConcurrency, TakesDatagramsOnlyFromItsPeer) {
    TUdpSocket stranger;
    ASSERT_TRUE(stranger.Bind("127.0.0.1", "0"));
    ASSERT_TRUE(stranger.Connect("127.0.0.1", port.Port()));
    ASSERT_TRUE(stranger.Send("#9F9;"));
    Deliver({});
    EXPECT_EQ(ChannelValue(hub, 9), 0.0);
}

TEST_F(TUdpPortConcurrency, MonitoredPortShowsRawDatagramsAndQuotedCommands) {
    list.SelectMonitor(1);
    Deliver({"#1F1;", "ab#2F;"});
    list.SelectMonitor(0);
    monitor.Drain();
    EXPECT_EQ(monitor.raw, "#1F1;|ab#2F;|#49F1;|");
    EXPECT_EQ(monitor.commands, "'#1F1;'=0\n'#2F;'=0\n'#49F1;'=0\n");
}

TEST_F(TUdpPortConcurrency, SendsEachCommandAsItsOwnDatagram) {
    EXPECT_TRUE(list.SendAll("#7F1;", 7));
    EXPECT_TRUE(list.SendAll("#8SHallo;", 8));
    EXPECT_EQ(DeviceReceives(), "#7F1;");
    EXPECT_EQ(DeviceReceives(), "#8SHallo;");
    EXPECT_EQ(DeviceReceives(20), "<none>");
}

TEST_F(TUdpPortConcurrency, SendFollowsAChangedPeer) {
    TUdpSocket other;
    ASSERT_TRUE(other.Bind("127.0.0.1", "0"));
    port.SetClientPort(std::to_string(other.LocalPort()));
    ASSERT_TRUE(list.SendAll("#7F2;", 7));
    char buffer[64];
    const int n = other.Receive(buffer, sizeof buffer, 500);
    EXPECT_EQ(std::string(buffer, std::size_t(std::max(n, 0))), "#7F2;");
    // A peer text that does not parse keeps the last good peer.
    port.SetClientIp("no such host!");
    ASSERT_TRUE(list.SendAll("#7F3;", 7));
    const int m = other.Receive(buffer, sizeof buffer, 500);
    EXPECT_EQ(std::string(buffer, std::size_t(std::max(m, 0))), "#7F3;");
}

TEST_F(TUdpPortConcurrency, SendingToAnAbsentPeerKeepsReceiving) {
    port.SetClientPort(FreeUdpPort());
    for (int i = 0; i < 3; ++i)
        list.SendAll("#7F1;", 7); // ICMP errors come back
    port.SetClientPort(std::to_string(device.LocalPort()));
    list.SendAll("#7F1;", 7);
    Deliver({"#11F4;"});
    EXPECT_EQ(ChannelValue(hub, 11), 4.0);
}

TEST_F(TUdpPortConcurrency, DisconnectEndsTheThreadsAndFreesTheLocalPort) {
    const int threads = ThreadCount();
    list.DisconnectAll();
    EXPECT_EQ(ThreadCountSettledAt(threads - 2), threads - 2)
        << "its receive thread and its writer ended";
    EXPECT_FALSE(port.IsConnected());
    EXPECT_FALSE(list.SendAll("#7F1;", 7) && DeviceReceives(20) != "<none>");
    TUdpSocket again;
    EXPECT_TRUE(again.Bind("127.0.0.1", port.Port()));
}

} // namespace

namespace {

// A port in the shape of a new one: bound on 127.0.0.1, its peer on 127.0.0.2, both on the
// same port number (a free one, so that tests running at once do not meet).
TEST(TUdpPortDefaultsConcurrency, APortNeverHearsItsOwnSends) {
    TTerminal hub;
    TTermLog monitor;
    TPortList list;
    list.SetHub(&hub);
    list.SetMonitor(&monitor.feed);
    hub.SetPorts(&list);
    TUDPPort& port = list.AddPort<TUDPPort>();
    const std::string number = FreeUdpPort();
    port.SetPort(number);
    port.SetClientPort(number);
    ASSERT_TRUE(hub.Connect());
    list.SelectMonitor(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(hub.SendCommand("#7F5;", 7));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    monitor.Drain();
    EXPECT_EQ(monitor.raw, "");
    EXPECT_EQ(ChannelValue(hub, 7), 0.0);
    hub.Disconnect();
    hub.SetPorts(nullptr);
}

// A new port as it is, and a device program on this machine at the peer address it names.
TEST(TUdpPortDefaultsConcurrency, ANewPortTalksToAPeerOnItsDefaults) {
    TTerminal hub;
    TPortList list;
    list.SetHub(&hub);
    hub.SetPorts(&list);
    list.AddPort<TUDPPort>();
    TUdpSocket device;
    if (!device.Bind(DefaultUdpPeerIp, DefaultUdpPort))
        GTEST_SKIP() << "127.0.0.2:15005 is taken on this machine";
    ASSERT_TRUE(device.Connect(DefaultUdpIp, DefaultUdpPort));
    if (!hub.Connect()) GTEST_SKIP() << "127.0.0.1:15005 is taken on this machine";
    ASSERT_TRUE(device.Send("#5F2.5;"));
    EXPECT_TRUE(WaitFor([&] { return ChannelValue(hub, 5) == 2.5; }));
    EXPECT_TRUE(hub.SendCommand("#6SAntwort;", 6));
    char buffer[64];
    const int n = device.Receive(buffer, sizeof buffer, 1000);
    EXPECT_EQ(n < 0 ? std::string() : std::string(buffer, std::size_t(n)), "#6SAntwort;");
    hub.Disconnect();
    hub.SetPorts(nullptr);
}

// Voluntary context switches of every thread of this process.
long ContextSwitches() {
    long total = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.starts_with("voluntary_ctxt_switches:"))
                    total += std::stol(line.substr(24));
        }
        ::closedir(dir);
    }
    return total;
}

// Connected and idle, the ports' threads sleep until something happens: no read time-out
// wakes them.
TEST_F(TUdpPortConcurrency, AnIdlePortsThreadsSleep) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const long before = ContextSwitches();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // This thread's own sleep and reading the counts switch a few times; a thread woken
    // every 10 ms would add thirty.
    EXPECT_LT(ContextSwitches() - before, 10);
}

} // namespace
