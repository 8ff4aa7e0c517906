// SPDX-License-Identifier: GPL-3.0-or-later
// Connecting and disconnecting again and again, with every port kind at once: each cycle
// must give back every descriptor and end every thread it started.
#include "ports/BrokerSupport.h"
#include "ports/PortTestSupport.h"
#include "ports/PtyPair.h"
#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uTCPPort.h"
#include "ports/uTcpSocket.h"
#include "ports/uUDPPort.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(TPortCycles, AHundredConnectsOfEveryKindLeaveNoDescriptorOrThread) {
    ASSERT_TRUE(TBroker::Installed());
    TBroker broker;
    ASSERT_TRUE(broker.Start());
    TPtyPair line;
    ASSERT_TRUE(line.Ok());
    int error = 0;
    const int device = tcpsocket::Listen("127.0.0.1", "0", error);
    ASSERT_GE(device, 0);

    TTerminal hub;
    TPortList list;
    list.SetHub(&hub);
    list.AddPort<TComPort>().SetPortName(line.SlaveName());
    TUDPPort& udp = list.AddPort<TUDPPort>();
    udp.SetPort(FreeUdpPort());
    udp.SetClientPort(FreeUdpPort());
    list.AddPort<TTCPPort>().SetPort(std::to_string(tcpsocket::LocalPort(device)));
    TTCPPort& server = list.AddPort<TTCPPort>();
    server.SetMode(TTcpMode::Server);
    server.SetPort("0");
    list.AddPort<TMQTTPort>().SetPort(broker.Port());

    const auto cycle = [&] {
        if (!list.ConnectAll()) return false;
        list.StartAll();
        const bool sent = list.SendAll("#7F1;", 7);
        list.DisconnectAll();
        // The device's side of the client connection, taken and closed.
        for (int fd; (fd = tcpsocket::Accept(device)) >= 0;)
            ::close(fd);
        return sent;
    };
    ASSERT_TRUE(cycle()); // the libraries' one-time set-up
    const int threads = ThreadCount();
    const int descriptors = OpenDescriptors();
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(cycle()) << "cycle " << i;
    EXPECT_EQ(ThreadCountSettledAt(threads), threads);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    ::close(device);
}

} // namespace
