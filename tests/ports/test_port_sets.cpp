#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uPortSets.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "project/uFileLoader.h"

#include <gtest/gtest.h>

namespace {

// The interfaces of a project, as the program's project object offers them to the file.
class TPortsProject : public TFLProject {
public:
    explicit TPortsProject(TPortList& list) : list_(list) {}
    TFLSection GeneralSettings() override { return {}; }
    int InterfaceCount() override { return list_.Count(); }
    TFLSection Interface(int index) override {
        TQDPort& port = list_.Port(index);
        return {port.SettingsSet(), &port};
    }
    int SheetCount() override { return 0; }
    TFLSection Sheet(int) override { return {}; }
    int ElementCount(int) override { return 0; }
    TFLSection Element(int, int) override { return {}; }

private:
    TPortList& list_;
};

// Declares the port sets into a registry of their own, bound to this test's list.
class TPortSets : public testing::Test {
protected:
    TPortSets() {
        saved_.swap(TFileLoad::SetRegistry);
        DeclarePortSets(list);
    }
    ~TPortSets() override {
        list.RemoveAll();
        TFileLoad::SetRegistry.swap(saved_);
        TComPort::EntrySet = nullptr;
        TUDPPort::EntrySet = nullptr;
        TTCPPort::EntrySet = nullptr;
        TMQTTPort::EntrySet = nullptr;
    }

    TPortList list;

private:
    std::vector<std::unique_ptr<TFLSet>> saved_;
};

TEST_F(TPortSets, ReadingCreatesThePortsInFileOrder) {
    TFileLoad::LoadText("QDCOMPORT\n"
                        "port \"/dev/ttyUSB0\"\n"
                        "baudrate 9600\n"
                        "databit 7\n"
                        "parity \"Even\"\n"
                        "stopbit 2\n"
                        "filterActive true\n"
                        "filterBounds x=100 y=200\n"
                        "QDUDPPORT\n"
                        "clientPort \"4000\"\n"
                        "ip \"192.168.1.20\"\n"
                        "QDCOMPORT\n"
                        "parity \"\"\n"
                        "filterBounds x=7\n");
    ASSERT_EQ(list.Count(), 3);
    ASSERT_EQ(list.Port(0).Kind(), TPortKind::Serial);
    ASSERT_EQ(list.Port(1).Kind(), TPortKind::Udp);
    ASSERT_EQ(list.Port(2).Kind(), TPortKind::Serial);

    auto& first = static_cast<TComPort&>(list.Port(0));
    EXPECT_EQ(first.PortName(), "/dev/ttyUSB0");
    EXPECT_EQ(first.BaudRate(), 9600);
    EXPECT_EQ(first.DataBits(), 7);
    EXPECT_EQ(first.Parity(), 'E');
    EXPECT_EQ(first.StopBits(), 2);
    EXPECT_TRUE(first.FilterActive());
    EXPECT_EQ(first.FilterLow(), 100);
    EXPECT_EQ(first.FilterHigh(), 200);

    auto& udp = static_cast<TUDPPort&>(list.Port(1));
    EXPECT_EQ(udp.Ip(), "192.168.1.20");
    EXPECT_EQ(udp.Port(), "15005");
    EXPECT_EQ(udp.ClientIp(), "127.0.0.2");
    EXPECT_EQ(udp.ClientPort(), "4000");

    // Values that do not read keep the defaults.
    auto& second = static_cast<TComPort&>(list.Port(2));
    EXPECT_EQ(second.Parity(), 'N');
    EXPECT_EQ(second.BaudRate(), 115200);
    EXPECT_EQ(second.FilterLow(), 50);
    EXPECT_EQ(second.FilterHigh(), 999);
}

TEST_F(TPortSets, WritesEveryKeyInOrderAndReadsItBack) {
    list.AddComPort();
    TUDPPort& udp = list.AddUDPPort();
    udp.SetClientIp("10.1.2.3");
    udp.SetFilterActive(true);
    udp.SetFilterLow(60);
    TComPort& com = list.AddComPort();
    com.SetPortName("COM1");
    com.SetParity('M');
    com.SetBaudRate(921600);
    TTCPPort& tcp = list.AddTCPPort();
    tcp.SetMode(TTcpMode::Server);
    tcp.SetIp("0.0.0.0");
    tcp.SetPort("2000");
    TMQTTPort& mqtt = list.AddMQTTPort();
    mqtt.SetClientId("halle-2");
    mqtt.SetUser("anna");
    mqtt.SetPassword("geheim");
    mqtt.SetMappings({{"lab/+/temp", 7}, {"hall/#", 8}});
    TMQTTPort& kept = list.AddMQTTPort();
    kept.SetHost("broker.local");
    kept.SetPassword("offen");
    kept.SetSavePassword(true);
    kept.SetTls(true);
    kept.SetCaFile("/etc/ca.pem");
    kept.SetKeepAlive(20);
    kept.SetInTopic("a/in");
    kept.SetOutTopic("a/out");

    TPortsProject project(list);
    const std::string text = TFileLoad::SaveText(project);
    EXPECT_EQ(text, "QDCOMPORT\n"
                    "port \"COM5\"\n"
                    "baudrate 115200\n"
                    "databit 8\n"
                    "parity \"N\"\n"
                    "stopbit 0\n"
                    "filterActive false\n"
                    "filterBounds x=50 y=999\n"
                    "QDUDPPORT\n"
                    "ip \"127.0.0.1\"\n"
                    "port \"15005\"\n"
                    "clientIp \"10.1.2.3\"\n"
                    "clientPort \"15005\"\n"
                    "filterActive true\n"
                    "filterBounds x=60 y=999\n"
                    "QDCOMPORT\n"
                    "port \"COM1\"\n"
                    "baudrate 921600\n"
                    "databit 8\n"
                    "parity \"M\"\n"
                    "stopbit 0\n"
                    "filterActive false\n"
                    "filterBounds x=50 y=999\n"
                    "QDTCPPORT\n"
                    "mode server\n"
                    "ip \"0.0.0.0\"\n"
                    "port \"2000\"\n"
                    "filterActive false\n"
                    "filterBounds x=50 y=999\n"
                    "QDMQTTPORT\n"
                    "host \"127.0.0.1\"\n"
                    "port \"1883\"\n"
                    "clientId \"halle-2\"\n"
                    "user \"anna\"\n"
                    "savePassword false\n"
                    "password \"\"\n"
                    "tls false\n"
                    "caFile \"\"\n"
                    "keepAlive 60\n"
                    "inTopic \"quandor/in\"\n"
                    "outTopic \"quandor/out\"\n"
                    "mappings \"#7 lab/+/temp #8 hall/#\"\n"
                    "filterActive false\n"
                    "filterBounds x=50 y=999\n"
                    "QDMQTTPORT\n"
                    "host \"broker.local\"\n"
                    "port \"1883\"\n"
                    "clientId \"\"\n"
                    "user \"\"\n"
                    "savePassword true\n"
                    "password \"offen\"\n"
                    "tls true\n"
                    "caFile \"/etc/ca.pem\"\n"
                    "keepAlive 20\n"
                    "inTopic \"a/in\"\n"
                    "outTopic \"a/out\"\n"
                    "mappings \"\"\n"
                    "filterActive false\n"
                    "filterBounds x=50 y=999\n");

    list.RemoveAll();
    TFileLoad::LoadText(text);
    EXPECT_EQ(TFileLoad::SaveText(project), text);
}

} // namespace
