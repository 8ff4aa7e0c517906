// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uComPort.h"

#include "datapath/uTermModel.h"
#include "ports/PortTestSupport.h"
#include "ports/PtyPair.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

namespace {

TEST(TComPort, NewPortShowsTheDefaults) {
    TPortList list;
    TComPort& port = list.AddPort<TComPort>();
    EXPECT_EQ(port.PortName(), "COM5");
    EXPECT_EQ(port.BaudRate(), 115200);
    EXPECT_EQ(port.DataBits(), 8);
    EXPECT_EQ(port.Parity(), 'N');
    EXPECT_EQ(port.StopBits(), 0);
    EXPECT_FALSE(port.FilterActive());
    EXPECT_EQ(port.FilterLow(), 50);
    EXPECT_EQ(port.FilterHigh(), 999);
    EXPECT_EQ(port.Kind(), TPortKind::Serial);
    EXPECT_EQ(port.Description(), "COM5 | 115200");
}

TEST(TComPort, RefusedSettingsCloseTheDeviceAgain) {
    TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    TPortList list;
    TComPort& port = list.AddPort<TComPort>();
    port.SetPortName(pty.SlaveName());
    port.SetDataBits(6);
    const int descriptors = OpenDescriptors();
    EXPECT_FALSE(port.Connect());
    EXPECT_EQ(OpenDescriptors(), descriptors);
    int exclusive = -1;
    ASSERT_EQ(::ioctl(pty.Slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "the line stays locked for other programs";

    port.SetDataBits(7);
    EXPECT_TRUE(port.Connect());
    EXPECT_EQ(OpenDescriptors(), descriptors + 1 + TComThread::kWakeDescriptors);
    ASSERT_EQ(::ioctl(pty.Slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    port.Disconnect();
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

// A serial port of the program on the slave side of a pseudo-terminal; the test talks to it
// from the master side as the device would.
class TComPortConcurrency : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Ok());
        list.SetHub(&hub);
        list.SetMonitor(&monitor.feed);
        port.SetPortName(pty.SlaveName());
        ASSERT_TRUE(list.ConnectAll());
        list.StartAll();
    }
    void TearDown() override { list.DisconnectAll(); }

    // Sends the bytes and waits until the port has read them all (it monitors itself).
    void SendAndWaitUntilRead(const std::string& bytes) {
        list.SelectMonitor(1);
        ASSERT_TRUE(pty.Send(bytes));
        ASSERT_TRUE(WaitFor([&] {
            monitor.Drain();
            return monitor.raw.ends_with(bytes);
        }));
    }

    // Sends the bytes, then a marker command; once it is in, everything before is handled.
    void Deliver(const std::string& bytes) {
        const double marker = ++markers;
        ASSERT_TRUE(pty.Send(bytes + "#49F" + std::to_string(int(marker)) + ";"));
        ASSERT_TRUE(WaitFor([&] { return ChannelValue(hub, 49) == marker; }));
    }

    TPtyPair pty;
    TTerminal hub;
    TTermLog monitor;
    TPortList list;
    TComPort& port = list.AddPort<TComPort>();
    int markers = 0;
};

TEST_F(TComPortConcurrency, FramesTheByteStream) {
    ASSERT_TRUE(pty.Send("noise #5F1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // more than a read time-out
    Deliver("2,5;#7F1#8F2;x/#9SA\r\nB\tC;#6F1.5,2;");
    EXPECT_EQ(ChannelValue(hub, 5), 12.5);
    EXPECT_EQ(ChannelValue(hub, 7), 0.0);
    EXPECT_EQ(ChannelValue(hub, 8), 2.0);
    EXPECT_EQ(ChannelText(hub, 9), "A\rBC");
    EXPECT_EQ(ChannelValue(hub, 6), 0.0);
}

TEST_F(TComPortConcurrency, OverlongCommandIsDroppedAndTheNextOneCounts) {
    Deliver("#3S" + std::string(300, 'x') + ";#4F4;");
    EXPECT_EQ(ChannelText(hub, 3), "");
    EXPECT_EQ(ChannelValue(hub, 4), 4.0);
}

TEST_F(TComPortConcurrency, MonitoredPortShowsEveryByteAndQuotedCommands) {
    list.SelectMonitor(1);
    Deliver("ab\n#1F1;");
    list.SelectMonitor(0);
    monitor.Drain();
    EXPECT_EQ(monitor.raw, "ab\n#1F1;#49F1;");
    EXPECT_EQ(monitor.commands, "'#1F1;'=0\n'#49F1;'=0\n");
}

TEST_F(TComPortConcurrency, SendsTheCommandTextUnchanged) {
    EXPECT_TRUE(list.SendAll("#1F2;", 1));
    EXPECT_TRUE(list.SendAll("#60SA\nB;", 60));
    EXPECT_EQ(pty.Receive(), "#1F2;#60SA\nB;");
}

TEST_F(TComPortConcurrency, StopDropsTheUnfinishedCommand) {
    SendAndWaitUntilRead("#5F12");
    list.DisconnectAll();
    std::lock_guard lock(hub.HubLock);
    EXPECT_EQ(hub.Channel(5).Value, 0.0) << "the cut command #5F12 was used";
}

TEST_F(TComPortConcurrency, LostDeviceDropsTheUnfinishedCommandAndDisconnectsTheHub) {
    hub.SetPorts(&list);
    list.DisconnectAll();
    ASSERT_TRUE(hub.Connect());
    const int threads = ThreadCount();
    SendAndWaitUntilRead("#5F12");
    pty.CloseMaster();
    ASSERT_TRUE(WaitFor([&] { return list.AnyConnectionLost(); }));
    ASSERT_TRUE(WaitFor([&] {
        hub.RunLoopTick();
        return !hub.Connected();
    }));
    EXPECT_FALSE(port.IsConnected());
    EXPECT_FALSE(list.AnyConnectionLost());
    EXPECT_EQ(ThreadCountSettledAt(threads - 2), threads - 2)
        << "its receive thread and its writer ended";
    EXPECT_EQ(ChannelValue(hub, 5), 0.0) << "the cut command #5F12 was used";
    hub.SetPorts(nullptr);
}

TEST_F(TComPortConcurrency, SendsAndReceivesAtTheSameTime) {
    // The device answers while the program sends: reads and writes run at once, and
    // neither direction loses anything.
    std::thread device([&] {
        for (int i = 1; i <= 50; ++i)
            pty.Send("#20F" + std::to_string(i) + ";");
    });
    for (int i = 0; i < 50; ++i)
        list.SendAll("#1F1;", 1);
    device.join();
    ASSERT_TRUE(WaitFor([&] { return ChannelValue(hub, 20) == 50.0; }));
    std::string sent;
    while (sent.size() < 250) {
        const std::string more = pty.Receive();
        if (more.empty()) break;
        sent += more;
    }
    EXPECT_EQ(sent.size(), 250u);
}

// A device that stops reading holds up no sender: what the line cannot take waits in the
// port's queue, the rest is dropped and counted, and receiving goes on meanwhile.
TEST_F(TComPortConcurrency, ALineThatTakesNothingHoldsUpNoSender) {
    std::uint64_t accepted = 0;
    for (int i = 0; i < 100000; ++i)
        accepted += list.SendAll("#1F12345;", 1);
    EXPECT_GT(accepted, 0u);
    EXPECT_GT(port.Dropped(), 0u);
    EXPECT_LT(port.Dropped(), 100000u);
    Deliver("#21F7;");
    EXPECT_EQ(ChannelValue(hub, 21), 7.0);
    EXPECT_TRUE(port.IsConnected()) << "a full line is no lost line";
    EXPECT_FALSE(list.AnyConnectionLost());
    // What waited goes out whole once the device reads again: commands, never parts.
    std::string line;
    for (std::string more = pty.Receive(); !more.empty(); more = pty.Receive())
        line += more;
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.size() % std::string("#1F12345;").size(), 0u);
    EXPECT_TRUE(line.ends_with("#1F12345;"));
}

} // namespace
