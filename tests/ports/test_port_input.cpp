// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uComPort.h"
#include "ports/uUDPPort.h"

#include "ports/PortTestSupport.h"
#include "ports/PtyPair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

// Real ports receiving what boards print: a serial line on a pseudo-terminal and a UDP socket
// on loopback, in every input form, down to the hub's channels and the port's table of names.

namespace {

// Selects which port SetUp adds and which socket Send writes to for a case.
enum class TLink { Serial, Udp };

// One row of the table below: how the port is built and set up, what the device sends, and what
// must hold afterwards. Values and Texts are checked only on the channels they list, but Names
// must equal the port's whole table, so a case with no Names expects an empty one.
struct TInputCase {
    const char* Name;
    TLink Link;
    TInputFormat Format;
    // The channel the first field goes to; in SerialColumnsFromChannel10WithText the fields 4,
    // bereit and -2e3 land on channels 10, 11 and 12.
    int FirstChannel;
    // Lines on the serial line, datagrams on UDP.
    std::vector<std::string> Sent;
    std::map<int, double> Values;
    // Expected texts; in UdpJsonDocumentOverLines the text value at s.t, ok, lands on channel 3
    // after the two array elements.
    std::map<int, std::string> Texts;
    // In SerialNamesTakeChannelsInOrder names take channels in the order they first appear, from
    // FirstChannel on: a gets 1, b gets 2, c gets 3, and the later line b:4 a:5 only updates those
    // channels.
    std::map<int, std::string> Names; // channel -> name in the port's table
    // The format the port must report as found; a case with a fixed format keeps the default, so
    // Detected() is expected to report Detect there too.
    TInputFormat Detected = TInputFormat::Detect;
    // The exact number of inputs the port must have counted as dropped; zero unless the case sends
    // something broken or too long.
    std::uint64_t Dropped = 0;
};

// GoogleTest uses this overload for the parameter, so a failing case prints its name instead of
// the struct's raw bytes.
void PrintTo(const TInputCase& c, std::ostream* os) {
    *os << c.Name;
}

// Each parameter gets a fresh hub and port list with one real port, connected and started in SetUp
// and disconnected in TearDown.
class TPortInputForms : public testing::TestWithParam<TInputCase> {
protected:
    void SetUp() override {
        list.SetHub(&hub);
        const TInputCase& c = GetParam();
        // Serial: the port opens the pseudo-terminal's slave as its device, and the test writes as
        // the device from the master.
        if (c.Link == TLink::Serial) {
            ASSERT_TRUE(pty.Ok());
            TComPort& serial = list.AddPort<TComPort>();
            serial.SetPortName(pty.SlaveName());
            port = &serial;
        } else {
            ASSERT_TRUE(device.Bind("127.0.0.1", "0"));
            TUDPPort& udp = list.AddPort<TUDPPort>();
            udp.SetPort(FreeUdpPort());
            udp.SetClientIp("127.0.0.1");
            udp.SetClientPort(std::to_string(device.LocalPort()));
            ASSERT_TRUE(device.Connect("127.0.0.1", udp.Port()));
            port = &udp;
        }
        // The format is handed over by its numeric value; with Detect the port picks the form from
        // what arrives.
        port->SetInputFormatNumber(int(c.Format));
        port->SetFirstChannel(c.FirstChannel);
        // Text handling is switched on only for cases that list expected texts.
        port->SetTextAsString(!c.Texts.empty());
        ASSERT_TRUE(list.ConnectAll());
        list.StartAll();
    }
    void TearDown() override { list.DisconnectAll(); }

    // Writes through the pseudo-terminal's master or the UDP socket, matching the link SetUp
    // built.
    bool Send(const std::string& bytes) {
        return GetParam().Link == TLink::Serial ? pty.Send(bytes) : device.Send(bytes);
    }

    TTerminal hub;
    TPortList list;
    // Points at the one port SetUp added, through its common base, so the test body reads the same
    // state for either link.
    TQDPort* port = nullptr;
    TPtyPair pty;
    TUdpSocket device;
};

TEST_P(TPortInputForms, FieldsReachTheirChannelsUnderTheirNames) {
    const TInputCase& c = GetParam();
    for (const std::string& sent : c.Sent)
        ASSERT_TRUE(Send(sent));
    // A command line last: once it is in, everything before it has been read (one thread,
    // in order). Channel 49 is fed by none of the cases.
    ASSERT_TRUE(Send("#49F7;\n"));
    // WaitFor gives up after its time limit; failing here means the marker never reached the hub,
    // so the checks below would mean nothing.
    ASSERT_TRUE(WaitFor([&] { return ChannelValue(hub, 49) == 7.0; })) << "nothing arrived";
    for (const auto& [channel, value] : c.Values)
        EXPECT_EQ(ChannelValue(hub, channel), value) << "channel " << channel;
    for (const auto& [channel, text] : c.Texts)
        EXPECT_EQ(ChannelText(hub, channel), text) << "channel " << channel;
    // Gathered into a map keyed by channel, so the comparison does not depend on the order in
    // which Entries() returns them.
    std::map<int, std::string> names;
    for (const TNamedChannel& e : port->Input().Names().Entries())
        names[e.Channel] = e.Name;
    EXPECT_EQ(names, c.Names);
    for (const auto& [channel, name] : c.Names)
        EXPECT_EQ(port->ChannelName(channel), name);
    EXPECT_EQ(port->Input().Detected(), c.Detected);
    EXPECT_EQ(port->Input().Dropped(), c.Dropped);
}

using enum TInputFormat;

INSTANTIATE_TEST_SUITE_P(
    Forms, TPortInputForms,
    testing::Values(TInputCase{"SerialColumns",
                               TLink::Serial,
                               Columns,
                               1,
                               {"12.5,3.1,0.7\n", "1;2,5\r\n"},
                               {{1, 1.0}, {2, 2.5}, {3, 0.7}},
                               {},
                               {}},
                    TInputCase{"SerialColumnsFromChannel10WithText",
                               TLink::Serial,
                               Columns,
                               10,
                               {"4\tbereit\t-2e3\n"},
                               {{10, 4.0}, {12, -2000.0}},
                               {{11, "bereit"}},
                               {}},
                    TInputCase{"SerialNamesTakeChannelsInOrder",
                               TLink::Serial,
                               NameValue,
                               1,
                               {"a:1.5,b:2\n", ">c:3\n", "b:4 a:5\n"},
                               {{1, 5.0}, {2, 4.0}, {3, 3.0}},
                               {},
                               {{1, "a"}, {2, "b"}, {3, "c"}}},
                    TInputCase{"SerialCommandLinesAmongPairs",
                               TLink::Serial,
                               NameValue,
                               5,
                               {"temp:21.5\n", "#60F9;\n", "hum:40\n"},
                               {{5, 21.5}, {60, 9.0}, {6, 40.0}},
                               {},
                               {{5, "temp"}, {6, "hum"}}},
                    TInputCase{"SerialJsonLines",
                               TLink::Serial,
                               Json,
                               1,
                               {"{\"temp\":21.5,\"hum\":{\"rel\":40}}\n", "{\"temp\":\n"},
                               {{1, 21.5}, {2, 40.0}},
                               {},
                               {{1, "temp"}, {2, "hum.rel"}},
                               Detect,
                               1},
                    TInputCase{"SerialDetectsPairsAfterTwoLines",
                               TLink::Serial,
                               Detect,
                               1,
                               {"a:1,b:2\n", "a:3,b:4\n"},
                               {{1, 3.0}, {2, 4.0}},
                               {},
                               {{1, "a"}, {2, "b"}},
                               NameValue},
                    TInputCase{"SerialDetectsColumns",
                               TLink::Serial,
                               Detect,
                               1,
                               {"1 2 3\n", "4 5 6\n"},
                               {{1, 4.0}, {2, 5.0}, {3, 6.0}},
                               {},
                               {},
                               Columns},
                    TInputCase{"SerialOverlongLineDropped",
                               TLink::Serial,
                               Columns,
                               1,
                               {std::string(TInputFramer::kMaxLine + 10, '1') + "\n", "2\n"},
                               {{1, 2.0}},
                               {},
                               {},
                               Detect,
                               1},
                    TInputCase{"UdpColumnsOneLinePerDatagram",
                               TLink::Udp,
                               Columns,
                               1,
                               {"7;8,5", "1,2\n3,4\n"},
                               {{1, 3.0}, {2, 4.0}},
                               {},
                               {}},
                    TInputCase{"UdpPlotterLines",
                               TLink::Udp,
                               NameValue,
                               20,
                               {">x:1\n>y:2\n", ">x:3"},
                               {{20, 3.0}, {21, 2.0}},
                               {},
                               {{20, "x"}, {21, "y"}}},
                    TInputCase{"UdpJsonDocumentOverLines",
                               TLink::Udp,
                               Json,
                               1,
                               {"{\"a\":[1,2],\n \"s\":{\"t\":\"ok\"}}", "{\"a\":[1,"},
                               {{1, 1.0}, {2, 2.0}},
                               {{3, "ok"}},
                               {{1, "a[0]"}, {2, "a[1]"}, {3, "s.t"}},
                               Detect,
                               1},
                    TInputCase{"UdpDetectsJsonAtOnce",
                               TLink::Udp,
                               Detect,
                               1,
                               {"{\"v\":{\"x\":5}}"},
                               {{1, 5.0}},
                               {},
                               {{1, "v.x"}},
                               Json},
                    // Bad input: dropped, counted, and the port reads on.
                    TInputCase{"SerialNonUtf8NameTakesNoChannel",
                               TLink::Serial,
                               NameValue,
                               1,
                               {"\xff\xfe:1,ok:2\n", "\x01\x02:3\n"},
                               {{1, 2.0}},
                               {},
                               {{1, "ok"}},
                               Detect,
                               3},
                    TInputCase{"SerialMegabyteLine",
                               TLink::Serial,
                               Columns,
                               1,
                               {std::string(1 << 20, '7') + "\n", "5\n"},
                               {{1, 5.0}},
                               {},
                               {},
                               Detect,
                               1},
                    TInputCase{"UdpDeepJsonAndBinaryGarbage",
                               TLink::Udp,
                               Json,
                               1,
                               {std::string(200, '[') + "1" + std::string(200, ']'),
                                std::string("{\"a\":\x80\x00\xff}", 9), "{\"ok\":1}"},
                               {{1, 1.0}},
                               {},
                               {{1, "ok"}},
                               Detect,
                               2}),
    [](const auto& info) { return std::string(info.param.Name); });

// A device naming ever new fields fills the channels from the first one on and no more;
// the rest is counted and the port keeps reading.
TEST(PortInputFlood, TenThousandNamesTakeTheChannelsLeftAndNoMore) {
    TTerminal hub;
    TPortList list;
    list.SetHub(&hub);
    TUdpSocket device;
    ASSERT_TRUE(device.Bind("127.0.0.1", "0"));
    TUDPPort& udp = list.AddPort<TUDPPort>();
    udp.SetPort(FreeUdpPort());
    udp.SetClientIp("127.0.0.1");
    udp.SetClientPort(std::to_string(device.LocalPort()));
    udp.SetInputFormatNumber(int(TInputFormat::NameValue));
    // Names are handed out from channel 100 upward, so the table has room for ChannelCount - 100
    // of them.
    udp.SetFirstChannel(100);
    ASSERT_TRUE(device.Connect("127.0.0.1", udp.Port()));
    ASSERT_TRUE(list.ConnectAll());
    list.StartAll();
    // 100 datagrams of 100 pairs each give 10000 distinct names, field0 to field9999, all with the
    // value 1.
    for (int d = 0; d < 100; ++d) {
        std::string datagram;
        for (int k = 0; k < 100; ++k)
            datagram += "field" + std::to_string(d * 100 + k) + ":1 ";
        ASSERT_TRUE(device.Send(datagram));
        // Now and then a pause, so the socket's buffer never overflows.
        if (d % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Channel 49 lies below the first named channel, so no field can take it and only this command
    // sets it.
    ASSERT_TRUE(device.Send("#49F7;"));
    ASSERT_TRUE(WaitFor([&] { return ChannelValue(hub, 49) == 7.0; }));
    const std::vector<TNamedChannel> names = udp.Input().Names().Entries();
    // The table holds exactly as many entries as there are channels from 100 up.
    ASSERT_EQ(names.size(), std::size_t(ChannelCount - 100));
    // The first name sent took the first channel, so names are assigned in arrival order.
    EXPECT_EQ(names.front(), (TNamedChannel{"field0", 100}));
    EXPECT_EQ(names.back().Channel, ChannelCount - 1);
    // Names that found no free channel are counted, so the drop count is at least 10000 minus the
    // table's size.
    EXPECT_GE(udp.Input().Dropped(), std::uint64_t(10000 - names.size()));
    // With no fixture here, the port is disconnected by hand before the list and hub go out of
    // scope.
    list.DisconnectAll();
}

} // namespace
