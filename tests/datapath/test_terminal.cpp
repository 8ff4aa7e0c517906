// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uTerminal.h"

#include "datapath/hub_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class THub : public testing::Test {
protected:
    // ports and observer write into the same log, so tests can check the order of calls across
    // both and against the hub's own steps.
    THub() : ports(log), observer(log) {
        hub.SetObserver(&observer);
        hub.SetConsole(&console);
    }

    // Only tests that call this give the hub ports; the others run it with none at all.
    void UsePorts() { hub.SetPorts(&ports); }

    TTerminal hub;
    TEventLog log;
    TFakePorts ports;
    TFakeObserver observer;
    TBufferedConsole console;
};

// ---- received commands --------------------------------------------------------

struct TReceiveCase {
    std::string command;
    // The defaults are channel 5's starting state, so a case giving only its command expects the
    // command to be rejected and nothing changed.
    double value = 42.0; // channel 5 afterwards; it starts at 42 and "alt"
    std::string text = "alt";
};

class THubReceive : public THub, public testing::WithParamInterface<TReceiveCase> {};

TEST_P(THubReceive, StoresOnlyCommandsThatPassEveryCheck) {
    hub.Channel(5).Value = 42.0;
    hub.Channel(5).Text = "alt";
    const auto& c = GetParam();
    // The result is false here whether or not the command was stored, so only the channel's value
    // and text tell the cases apart.
    EXPECT_FALSE(hub.ProcessCommand(c.command, nullptr, false)); // nobody depends on channel 5
    EXPECT_EQ(hub.Value(5), c.value);
    EXPECT_EQ(hub.Channel(5).Text, c.text);
}

// The cases show: comma or point as decimal mark, one to three channel digits, an uppercase type
// letter only, spaces and exponent around a number, text taken verbatim with commas and carriage
// returns, nothing after the semicolon and a required leading #.
INSTANTIATE_TEST_SUITE_P(
    Cases, THubReceive,
    testing::Values(TReceiveCase{"#5F1,5;", 1.5}, TReceiveCase{"#5F1.5;", 1.5},
                    TReceiveCase{"#5F1.5,2;"}, TReceiveCase{"#05F2;", 2.0},
                    TReceiveCase{"#005F2;", 2.0}, TReceiveCase{"#0005F2;"}, TReceiveCase{"#5f1;"},
                    TReceiveCase{"#5F;"}, TReceiveCase{"#5Fabc;"}, TReceiveCase{"#5Finf;"},
                    TReceiveCase{"#5F -2e3 ;", -2000.0}, TReceiveCase{"#5S;", 42.0, ""},
                    TReceiveCase{"#5SHallo, Welt;", 42.0, "Hallo, Welt"},
                    TReceiveCase{"#5S12;", 42.0, "12"}, TReceiveCase{"#5SA\rB;", 42.0, "A\rB"},
                    TReceiveCase{"#5F1;x"}, TReceiveCase{"5F1;"}));

TEST_F(THub, ChannelBoundsAndOtherChannelsUntouched) {
    // Channels run up to 999; 1000 is rejected, and Value returns NaN for indices outside 0..999.
    EXPECT_FALSE(hub.ProcessCommand("#1000F1;", nullptr, false));
    hub.ProcessCommand("#999F7;", nullptr, false);
    EXPECT_EQ(hub.Value(999), 7.0);
    // Writing channel 999 leaves other channels at their initial 0.
    EXPECT_EQ(hub.Value(99), 0.0);
    EXPECT_EQ(hub.Value(100), 0.0);
    EXPECT_TRUE(std::isnan(hub.Value(1000)));
    EXPECT_TRUE(std::isnan(hub.Value(-1)));
}

TEST_F(THub, SilentCommandStillStoresValue) {
    // The third argument marks the command silent; the value and text are still stored.
    EXPECT_FALSE(hub.ProcessCommand("#5F3;", nullptr, true));
    EXPECT_EQ(hub.Value(5), 3.0);
    EXPECT_FALSE(hub.ProcessCommand("#5SText;", nullptr, true));
    EXPECT_EQ(hub.Channel(5).Text, "Text");
}

struct TFilterCase {
    TFakeFilter filter;
    std::string command;
    int channel;
    bool passes;
};

TEST_F(THub, PortFilterDropsOnlyFilteredChannelsOutsideBounds) {
    // With the flag set, 99 and 201 fall outside 100..200 and are dropped while 100 and 200 pass;
    // 30, 40 and 49 pass whatever the bounds; a cleared flag lets 300 through; bounds given as
    // 200..100 drop 150.
    const TFilterCase cases[] = {
        {{true, 100, 200}, "#300F1;", 300, false}, {{true, 100, 200}, "#99F1;", 99, false},
        {{true, 100, 200}, "#30F1;", 30, true},    {{true, 100, 200}, "#49F1;", 49, true},
        {{true, 100, 200}, "#150F1;", 150, true},  {{true, 100, 200}, "#100F1;", 100, true},
        {{true, 100, 200}, "#200F1;", 200, true},  {{true, 100, 200}, "#201F1;", 201, false},
        {{false, 100, 200}, "#300F1;", 300, true}, {{true, 200, 100}, "#150F1;", 150, false},
        {{true, 200, 100}, "#40F1;", 40, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        // Each case writes a new value, its round number, so a value left by an earlier case
        // cannot pass for this one.
        const double value = ++round;
        // The trailing "1;" is swapped for the round, e.g. round 2 turns "#99F1;" into "#99F2;".
        const std::string command =
            c.command.substr(0, c.command.size() - 2) + std::to_string(round) + ";";
        hub.ProcessCommand(command, &c.filter, false);
        EXPECT_EQ(hub.Value(c.channel) == value, c.passes) << command;
        // Commands without a port are never filtered.
        hub.ProcessCommand("#" + std::to_string(c.channel) + "F-1;", nullptr, false);
        // -1 never equals a round number, so this also resets the channel for the next case's
        // check.
        EXPECT_EQ(hub.Value(c.channel), -1.0) << command;
    }
}

TEST_F(THub, ChannelZeroGoesToConsoleWithTypeLetter) {
    // Channel 0 commands return true and reach the console as type letter plus payload, the
    // backslash and n passed on as two characters.
    EXPECT_TRUE(hub.ProcessCommand("#0SHallo\\nWelt;", nullptr, false));
    EXPECT_TRUE(hub.ProcessCommand("#0F1.50;", nullptr, false));
    // A zero-padded channel 0 and a silent flag still reach the console.
    EXPECT_TRUE(hub.ProcessCommand("#00S;", nullptr, true));
    EXPECT_EQ(console.Drain(), (std::vector<std::string>{"SHallo\\nWelt", "F1.50", "S"}));
    // Channel 0's own value and text stay untouched by console commands.
    EXPECT_EQ(hub.Value(0), 0.0);
    EXPECT_EQ(hub.Channel(0).Text, "");
}

TEST_F(THub, ChannelZeroNotHandledWhileConsoleIdle) {
    // With the console not accepting, and below with no console at all, channel 0 commands return
    // false and nothing is queued.
    console.accepting = false;
    EXPECT_FALSE(hub.ProcessCommand("#0SHallo;", nullptr, false));
    EXPECT_TRUE(console.Drain().empty());
    hub.SetConsole(nullptr);
    EXPECT_FALSE(hub.ProcessCommand("#0SHallo;", nullptr, false));
}

// ---- dependency lists ---------------------------------------------------------

TCompiledElement* Element(int& storage) {
    // Gives a distinct pointer per int, so the lists can be compared by identity.
    return reinterpret_cast<TCompiledElement*>(&storage);
}

TEST_F(THub, DependentsHoldNoDuplicatesOutputUsersSkipDependents) {
    int a = 0, b = 0;
    hub.AddDependent(5, Element(a));
    // Adding the same element to the same channel again is ignored.
    hub.AddDependent(5, Element(a));
    hub.AddDependent(5, Element(b));
    hub.AddOutputUser(5, Element(a)); // reads channel 5 already
    hub.AddOutputUser(6, Element(a));
    hub.AddDependent(ChannelCount, Element(a)); // no such channel: ignored
    ASSERT_EQ(hub.Channel(5).Dependents.Count(), 2);
    EXPECT_EQ(hub.Channel(5).Dependents[0], Element(a));
    EXPECT_EQ(hub.Channel(5).Dependents[1], Element(b));
    EXPECT_TRUE(hub.Channel(5).OutputUsers.Empty());
    EXPECT_EQ(hub.Channel(6).OutputUsers.Count(), 1);

    // ClearDependents empties only the dependents; output users stay until ClearOutputUsers.
    hub.ClearDependents();
    EXPECT_TRUE(hub.Channel(5).Dependents.Empty());
    EXPECT_EQ(hub.Channel(6).OutputUsers.Count(), 1);
    hub.ClearOutputUsers();
    EXPECT_TRUE(hub.Channel(6).OutputUsers.Empty());
}

// ---- connecting and sending ---------------------------------------------------

TEST_F(THub, ConnectWithoutPortsSucceedsButSendsNothing) {
    // With no ports set Connect still succeeds, yet every send returns false whatever the channel.
    EXPECT_TRUE(hub.Connect());
    EXPECT_TRUE(hub.Connected());
    for (int channel : {0, 1, 49, 50, 999})
        EXPECT_FALSE(hub.SendCommand("#1F1;", channel)) << channel;
    EXPECT_FALSE(hub.SimulateSend("#1F1;"));
}

TEST_F(THub, ConnectSucceedsInOrderAndStartsPortsAfterwards) {
    UsePorts();
    ASSERT_TRUE(hub.Connect());
    // The receive threads start last: nothing may arrive before the console and the
    // streaming instruments are ready for it.
    EXPECT_EQ(log, (TEventLog{"HideCompileState", "State Connecting", "ConnectAll", "ConsoleStart",
                              "StreamingStart", "StartAll", "State Connected"}));
    log.clear();
    EXPECT_TRUE(hub.Connect()); // already connected: nothing happens
    EXPECT_TRUE(log.empty());
}

TEST_F(THub, FailedConnectLeavesEverythingStopped) {
    UsePorts();
    ports.connectResult = false;
    // A failed connect stops the console and streaming again, reports Disconnected and tells the
    // observer of the failure last.
    EXPECT_FALSE(hub.Connect());
    EXPECT_FALSE(hub.Connected());
    EXPECT_EQ(log, (TEventLog{"HideCompileState", "State Connecting", "ConnectAll", "ConsoleStop",
                              "StreamingStop", "State Disconnected", "ConnectFailed"}));
    log.clear();
    // After a failed connect a send returns false without reaching the ports.
    EXPECT_FALSE(hub.SendCommand("#1F1;", 1));
    EXPECT_TRUE(log.empty());
}

TEST_F(THub, SecondConnectWhileConnectingIsRefused) {
    UsePorts();
    // This observer calls Connect again from inside the Connecting notification, while the first
    // Connect is still running.
    struct TClicker : TFakeObserver {
        using TFakeObserver::TFakeObserver;
        void StateChanged(THubState state) override {
            if (state == THubState::Connecting) secondResult = hub->Connect();
        }
        TTerminal* hub = nullptr;
        bool secondResult = true;
    } clicker(log);
    clicker.hub = &hub;
    hub.SetObserver(&clicker);
    EXPECT_TRUE(hub.Connect());
    // The nested call is refused and the ports are connected only once.
    EXPECT_FALSE(clicker.secondResult);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ConnectAll"), 1);
}

TEST_F(THub, DisconnectStopsAllAndKeepsChannelValues) {
    UsePorts();
    ASSERT_TRUE(hub.Connect());
    hub.ProcessCommand("#5F2.5;", nullptr, false);
    log.clear();
    // Disconnect stops the ports first, then streaming, refreshes, reports the state and stops the
    // console last.
    hub.Disconnect();
    EXPECT_FALSE(hub.Connected());
    EXPECT_EQ(log, (TEventLog{"DisconnectAll", "StreamingStop", "Refresh", "State Disconnected",
                              "ConsoleStop"}));
    // Channel values survive a disconnect.
    EXPECT_EQ(hub.Value(5), 2.5);
    log.clear();
    // Disconnecting while already disconnected logs nothing.
    hub.Disconnect();
    EXPECT_TRUE(log.empty());
}

TEST_F(THub, SendGoesToPortsOnlyWhileConnected) {
    UsePorts();
    // Before Connect both kinds of send return false.
    EXPECT_FALSE(hub.SendCommand("#7F1;", 7));
    EXPECT_FALSE(hub.SimulateSend("#1F1;"));
    ASSERT_TRUE(hub.Connect());
    log.clear();
    EXPECT_TRUE(hub.SendCommand("#150F1;", 150));
    ports.sendResult = false;
    // The Unlocked variant returns false when the ports report a failed send.
    EXPECT_FALSE(hub.SendCommandUnlocked("#151F1;", 151));
    ports.sendResult = true;
    // SimulateSend passes the text as typed and logs it with channel 1.
    EXPECT_TRUE(hub.SimulateSend("text as typed"));
    EXPECT_EQ(log,
              (TEventLog{"SendAll #150F1; 150", "SendAll #151F1; 151", "SendAll text as typed 1"}));
}

TEST_F(THub, RunLoopTickFlushesAndDisconnectsOnLostPort) {
    UsePorts();
    // While not connected a tick does nothing.
    hub.RunLoopTick();
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(hub.Connect());
    log.clear();
    hub.RunLoopTick();
    EXPECT_EQ(log, (TEventLog{"Flush"}));
    EXPECT_TRUE(hub.Connected());
    ports.lost = true;
    log.clear();
    hub.RunLoopTick();
    // The tick that finds a port lost flushes first and then disconnects.
    EXPECT_FALSE(hub.Connected());
    EXPECT_EQ(log.front(), "Flush");
    EXPECT_EQ(log[1], "DisconnectAll");
    // The window hears of it after the disconnect, so it may wait for the device.
    EXPECT_EQ(log.back(), "ConnectionLost");
}

// The window runs the loop only when woken: once per wish, however many arrive before
// the loop runs; after it ran, the next wish wakes it again.
TEST_F(THub, ConsoleTextWakesTheRunLoopOnceUntilItRan) {
    UsePorts();
    ASSERT_TRUE(hub.Connect());
    EXPECT_EQ(observer.wakes, 0);
    // Two console commands arrive before the loop has run.
    EXPECT_TRUE(hub.ProcessCommand("#0SEins;", nullptr, false));
    EXPECT_TRUE(hub.ProcessCommand("#0SZwei;", nullptr, false));
    // The two console commands and this request together wake the observer only once.
    hub.RequestRunLoop();
    EXPECT_EQ(observer.wakes, 1);
    hub.RunLoopTick();
    // After the tick ran, the next console command wakes it again.
    EXPECT_TRUE(hub.ProcessCommand("#0SDrei;", nullptr, false));
    EXPECT_EQ(observer.wakes, 2);
    // Nothing for the console: no wish.
    hub.RunLoopTick();
    // A channel 5 command asks nothing of the loop, so no wake follows.
    hub.ProcessCommand("#5F1;", nullptr, false);
    EXPECT_EQ(observer.wakes, 2);
}

// ---- simulation field ---------------------------------------------------------

struct TSimulateCase {
    std::string field;
    double value; // channel 5 afterwards, starting at 42
};

TEST_F(THub, SimulateReceiveUpdatesAtOnceEvenWhileDisconnected) {
    // A command is found after leading text such as "/" or "abc"; text after the semicolon, a
    // missing semicolon or no command leaves 42, and each case logs one Refresh and returns false.
    const TSimulateCase cases[] = {
        {"#5F2;", 2.0}, {"/#5F3;", 3.0}, {"abc#5F4;", 4.0},     {"abc#5F5;x", 42.0},
        {"#5F6", 42.0}, {"", 42.0},      {"kein Befehl", 42.0},
    };
    for (const auto& c : cases) {
        hub.Channel(5).Value = 42.0;
        log.clear();
        // No Connect was made, so the update does not wait for a connection.
        EXPECT_FALSE(hub.SimulateReceive(c.field)) << c.field;
        EXPECT_EQ(hub.Value(5), c.value) << c.field;
        EXPECT_EQ(log, (TEventLog{"Refresh"})) << c.field;
    }
}

TEST_F(THub, SimulateReceiveReachesConsoleAndEveryChannel) {
    UsePorts();
    ASSERT_TRUE(hub.Connect());
    // Through SimulateReceive channel 0 reaches the console and returns true, and a high channel
    // such as 900 is stored.
    EXPECT_TRUE(hub.SimulateReceive("#0SHallo;"));
    EXPECT_EQ(console.Drain(), (std::vector<std::string>{"SHallo"}));
    hub.SimulateReceive("#900F9;");
    EXPECT_EQ(hub.Value(900), 9.0);
}

TEST(TTerminalGlobal, ProgramHubExistsFromTheStart) {
    // The global Terminal already exists before any test and starts disconnected.
    ASSERT_NE(Terminal, nullptr);
    EXPECT_FALSE(Terminal->Connected());
}

} // namespace
