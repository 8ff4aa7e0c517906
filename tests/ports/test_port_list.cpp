// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uComPort.h"
#include "ports/uPorts.h"
#include "ports/uUDPPort.h"

#include "ports/PortTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A list whose ports get recording boxes: record i belongs to the i-th port created.
class TPortListTest : public testing::Test {
protected:
    // Binds the list to the fixture's hub and installs a view factory that appends a fresh
    // TViewRecord for every port the list creates, so records[i] belongs to the i-th port added.
    // The view keeps a reference to its record; records holds unique_ptrs, so each record keeps
    // its address when the vector grows.
    TPortListTest() {
        list.SetHub(&hub);
        list.SetViewFactory([this](TQDPort&) -> std::unique_ptr<TPortView> {
            records.push_back(std::make_unique<TViewRecord>());
            return std::make_unique<TRecordingView>(*records.back());
        });
    }

    // Gives the new UDP port a local port and a loopback client port, each from a separate
    // FreeUdpPort call, so it can connect without any device being present.
    TUDPPort& AddLoopbackUdpPort() {
        TUDPPort& port = list.AddPort<TUDPPort>();
        port.SetPort(FreeUdpPort());
        port.SetClientIp("127.0.0.1");
        port.SetClientPort(FreeUdpPort());
        return port;
    }

    // Declared before records and list, so it is destroyed after both; the list is declared last
    // and goes first, ahead of the hub it was given through SetHub and the records its views point
    // into.
    TTerminal hub;
    std::vector<std::unique_ptr<TViewRecord>> records;
    TPortList list;
};

// With no ports, ConnectAll has nothing to fail on and returns true. SendAll returns false for
// channel 1 and for channel 100, because no port sends anything.
TEST_F(TPortListTest, EmptyListConnects) {
    EXPECT_TRUE(list.ConnectAll());
    EXPECT_FALSE(list.AnyConnectionLost());
    EXPECT_FALSE(list.SendAll("#1F1;", 1));
    EXPECT_FALSE(list.SendAll("#100F1;", 100));
}

// The serial port cannot open a missing device, so ConnectAll must fail as a whole. The UDP port,
// which could connect on its own, is left disconnected, yet every port is still tried.
TEST_F(TPortListTest, ConnectAllIsAllOrNothingAndTriesEveryPort) {
    TComPort& serial = list.AddPort<TComPort>();
    serial.SetPortName("/dev/quandor-no-such-device");
    TUDPPort& udp = AddLoopbackUdpPort();
    const int threads = ThreadCount();

    // Trying every port and rolling back must stay under 500 ms.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(list.ConnectAll());
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_FALSE(serial.IsConnected());
    EXPECT_FALSE(udp.IsConnected());
    // One record per port in creation order: record 0 is the serial box, record 1 the UDP box.
    // Each box is shown exactly once.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->shown, 1);
    EXPECT_FALSE(records[0]->connected);
    EXPECT_EQ(records[1]->shown, 1);
    EXPECT_TRUE(records[1]->connected) << "the UDP box shows its own result";
    // ConnectAll reports results with immediate left false. TestConnection sets it, as the next
    // test shows.
    EXPECT_FALSE(records[1]->immediate);
    EXPECT_LT(took, std::chrono::milliseconds(500));
    // After the rollback, the thread count settles back at its starting value.
    EXPECT_EQ(ThreadCountSettledAt(threads), threads);
    // A new socket can bind the UDP port's local port only because the rollback closed the port's
    // own socket.
    TUdpSocket again; // closed, so its local port is free
    EXPECT_TRUE(again.Bind("127.0.0.1", udp.Port()));
}

// TestConnection opens each port, shows its result on its box at once (immediate set, box not
// hidden) and closes every port again. Testing() is false once the call returns, and
// HideIndicators later hides both boxes.
TEST_F(TPortListTest, TestConnectionShowsEachResultAtOnceAndClosesAll) {
    TComPort& serial = list.AddPort<TComPort>();
    serial.SetPortName("/dev/quandor-no-such-device");
    TUDPPort& udp = AddLoopbackUdpPort();
    list.TestConnection();
    EXPECT_FALSE(records[0]->connected);
    EXPECT_TRUE(records[1]->connected);
    EXPECT_TRUE(records[0]->immediate && records[1]->immediate);
    EXPECT_FALSE(records[0]->hidden || records[1]->hidden);
    EXPECT_FALSE(udp.IsConnected());
    EXPECT_FALSE(list.Testing());

    list.HideIndicators();
    EXPECT_TRUE(records[0]->hidden && records[1]->hidden);
}

// Connecting the hub starts receive threads.
using TPortListConcurrency = TPortListTest;

// While the hub holds the list connected, TestConnection must neither redraw a box (the shown
// count stays unchanged) nor close the connected port.
TEST_F(TPortListConcurrency, TestConnectionDoesNothingWhileTheHubIsConnected) {
    AddLoopbackUdpPort();
    hub.SetPorts(&list);
    ASSERT_TRUE(hub.Connect());
    const int shown = records[0]->shown;
    list.TestConnection();
    EXPECT_EQ(records[0]->shown, shown);
    EXPECT_TRUE(list.Port(0).IsConnected());
    hub.Disconnect();
    // Clears the hub's pointer before the list is destroyed, because the hub is destroyed later.
    hub.SetPorts(nullptr);
}

// SelectMonitor takes a 1-based number: 2 marks only the port at index 1. Passing 0 clears the
// mark from every port, and so does 4, which is beyond the three ports.
TEST_F(TPortListTest, SelectMonitorMarksOnePortOnly) {
    for (int i = 0; i < 3; ++i)
        list.AddPort<TUDPPort>();
    list.SelectMonitor(2);
    EXPECT_FALSE(list.Port(0).Monitored());
    EXPECT_TRUE(list.Port(1).Monitored());
    EXPECT_FALSE(list.Port(2).Monitored());
    list.SelectMonitor(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list.Port(i).Monitored());
    list.SelectMonitor(4);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list.Port(i).Monitored());
}

// Remove shifts later ports down: second moves from index 1 to 0, and the third port, a serial
// one, moves to index 1. RemoveAll empties the list.
TEST_F(TPortListTest, RemovingPortsDestroysTheirBoxesInOrder) {
    TComPort& first = list.AddPort<TComPort>();
    TUDPPort& second = list.AddPort<TUDPPort>();
    list.AddPort<TComPort>();
    EXPECT_EQ(list.IndexOf(second), 1);
    list.Remove(first);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOf(second), 0);
    EXPECT_EQ(list.Port(1).Kind(), TPortKind::Serial);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
}

// Two UDP ports, each talking to its own device socket, with filters admitting 100..200.
class TPortListSendConcurrency : public TPortListTest {
protected:
    // Each device socket binds to an ephemeral loopback port ("0"), and the matching UDP port
    // sends to it through its client port. Both ports filter channels to 100..200 before
    // ConnectAll and StartAll run.
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(devices[i].Bind("127.0.0.1", "0"));
            TUDPPort& port = AddLoopbackUdpPort();
            port.SetClientPort(std::to_string(devices[i].LocalPort()));
            port.SetFilterActive(true);
            port.SetFilterLow(100);
            port.SetFilterHigh(200);
        }
        ASSERT_TRUE(list.ConnectAll());
        list.StartAll();
    }
    void TearDown() override { list.DisconnectAll(); }

    std::string Received(int device) {
        char buffer[128];
        const int n = devices[device].Receive(buffer, sizeof buffer, 100);
        return n < 0 ? "<none>" : std::string(buffer, std::size_t(n));
    }

    TUdpSocket devices[2];
};

// Channel 7 lies outside both filters' 100..200 bounds, yet it reaches both ports, so it is
// treated as a broadcast channel.
TEST_F(TPortListSendConcurrency, BroadcastChannelsReachEveryPort) {
    EXPECT_TRUE(list.SendAll("#7F1;", 7));
    EXPECT_EQ(Received(0), "#7F1;");
    EXPECT_EQ(Received(1), "#7F1;");
}

// Channel 150 passes both filters. Channel 300 passes neither, so SendAll returns false and
// nothing arrives. With port 1's filter turned off, 300 reaches only port 1 and SendAll returns
// true, because at least one port sent.
TEST_F(TPortListSendConcurrency, FilteredChannelsReachOnlyAdmittingPorts) {
    EXPECT_TRUE(list.SendAll("#150F1;", 150));
    EXPECT_EQ(Received(0), "#150F1;");
    EXPECT_EQ(Received(1), "#150F1;");

    EXPECT_FALSE(list.SendAll("#300F1;", 300));
    EXPECT_EQ(Received(0), "<none>");
    EXPECT_EQ(Received(1), "<none>");

    // The cast holds because SetUp added only TUDPPorts.
    static_cast<TUDPPort&>(list.Port(1)).SetFilterActive(false);
    EXPECT_TRUE(list.SendAll("#300F1;", 300));
    EXPECT_EQ(Received(0), "<none>");
    EXPECT_EQ(Received(1), "#300F1;");

    // Low above high: no filtered channel passes.
    static_cast<TUDPPort&>(list.Port(0)).SetFilterLow(250);
    // Port 1 has no filter, so SendAll still returns true for channel 200. The check therefore
    // comes down to port 0, with bounds 250..200, receiving nothing.
    EXPECT_FALSE(list.SendAll("#200F1;", 200) && Received(0) != "<none>");
}

// One row of the control-character rule: the character, the one before it, and whether it is
// expected to be dropped.
struct TControlCase {
    char c;
    char previous;
    bool drops;
};

// Tab, NUL and 0x1f are dropped. CR is kept whatever came before it. LF is kept after 'a' but
// dropped right after CR, so a CR LF pair keeps only the CR. Space and 0x7f are kept. A failure
// prints the character code.
TEST(TPortListRules, DropsControlCharactersExceptLineEnds) {
    for (const TControlCase& k : {TControlCase{'\t', 'a', true}, TControlCase{'\0', 'a', true},
                                  TControlCase{'\x1f', 'a', true}, TControlCase{'\r', 'a', false},
                                  TControlCase{'\r', '\r', false}, TControlCase{'\n', 'a', false},
                                  TControlCase{'\n', '\r', true}, TControlCase{' ', 'a', false},
                                  TControlCase{'\x7f', 'a', false}})
        EXPECT_EQ(TPortList::DropsControlChar(k.c, k.previous), k.drops) << int(k.c);
}

} // namespace

namespace {

// Uses the program-wide port list and Terminal rather than a fixture. Connecting Terminal opens
// the added UDP port, SendCommand on channel 1 succeeds, and Disconnect closes it. RemoveAll
// leaves the shared list empty for later tests.
TEST(TProgramPortsConcurrency, TheProgramHubConnectsTheProgramPorts) {
    TPortList& ports = ProgramPorts();
    TUDPPort& port = ports.AddPort<TUDPPort>();
    port.SetPort(FreeUdpPort());
    port.SetClientIp("127.0.0.1");
    port.SetClientPort(FreeUdpPort());
    ASSERT_TRUE(Terminal->Connect());
    EXPECT_TRUE(port.IsConnected());
    EXPECT_TRUE(Terminal->SendCommand("#1F1;", 1));
    Terminal->Disconnect();
    EXPECT_FALSE(port.IsConnected());
    ports.RemoveAll();
}

} // namespace
