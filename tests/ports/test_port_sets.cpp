// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uPortKinds.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "project/uFileLoader.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The interfaces of a project, as the program's project object offers them to the file.
class TPortsProject : public TFLProject {
public:
    // Presents the list's ports as the project's interfaces and nothing else, with no general
    // settings, sheets or elements, so SaveText writes only port sections.
    explicit TPortsProject(TPortList& list) : list_(list) {}
    TFLSection GeneralSettings() override { return {}; }
    int InterfaceCount() override { return list_.Count(); }
    // Pairs the port's settings set with the port itself, so the set's entries read and write that
    // port's values. The index must be in 0..Count()-1 for Port.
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
    // Swaps the program's set registry out for an empty one before DeclarePortSets, so loading in
    // these tests creates ports only in this fixture's list.
    TPortSets() {
        saved_.swap(TFileLoad::SetRegistry);
        DeclarePortSets(list);
    }
    // Removes the ports before putting the saved registry back and forgetting the port sets.
    ~TPortSets() override {
        list.RemoveAll();
        TFileLoad::SetRegistry.swap(saved_);
        ForgetPortSets();
    }

    TPortList list;

private:
    // Holds the program's own registry for the duration of the test.
    std::vector<std::unique_ptr<TFLSet>> saved_;
};

// Each section name creates a port of its kind, appended in file order, and the keys that follow
// apply to that port. Parity "Even" reads as 'E'.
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
    // Empty parity text keeps 'N'. filterBounds with only x=7 changes neither bound, so they stay
    // at 50 and 999 rather than taking 7 as the low bound.
    EXPECT_EQ(second.Parity(), 'N');
    EXPECT_EQ(second.BaudRate(), 115200);
    EXPECT_EQ(second.FilterLow(), 50);
    EXPECT_EQ(second.FilterHigh(), 999);
}

// SaveText writes each port in list order, with every key of its kind in a fixed order, even when
// a value is still the default. Serial defaults are COM5, 115200, 8 data bits, parity N, stopbit
// 0, filter off and bounds 50..999. The first MQTT port's password comes out empty because
// savePassword is false. Mappings are written as "#channel topic" pairs. None of the input-block
// keys appear for any of these ports.
TEST_F(TPortSets, WritesEveryKeyInOrderAndReadsItBack) {
    list.AddPort<TComPort>();
    TUDPPort& udp = list.AddPort<TUDPPort>();
    udp.SetClientIp("10.1.2.3");
    udp.SetFilterActive(true);
    udp.SetFilterLow(60);
    TComPort& com = list.AddPort<TComPort>();
    com.SetPortName("COM1");
    com.SetParity('M');
    com.SetBaudRate(921600);
    TTCPPort& tcp = list.AddPort<TTCPPort>();
    tcp.SetMode(TTcpMode::Server);
    tcp.SetIp("0.0.0.0");
    tcp.SetPort("2000");
    TMQTTPort& mqtt = list.AddPort<TMQTTPort>();
    mqtt.SetClientId("halle-2");
    mqtt.SetUser("anna");
    mqtt.SetPassword("geheim");
    mqtt.SetMappings({{"lab/+/temp", 7}, {"hall/#", 8}});
    TMQTTPort& kept = list.AddPort<TMQTTPort>();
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

    // Round trip: the ports are rebuilt from the text alone, and saving them again must give the
    // same text byte for byte.
    list.RemoveAll();
    TFileLoad::LoadText(text);
    EXPECT_EQ(TFileLoad::SaveText(project), text);
}

// A value other than a new port's for every setting of every kind, as the file writes it.
const std::map<std::pair<std::string, std::string>, std::string> kOtherValues{
    {{"QDCOMPORT", "port"}, "\"/dev/ttyACM3\""},
    {{"QDCOMPORT", "baudrate"}, "57600"},
    {{"QDCOMPORT", "databit"}, "7"},
    {{"QDCOMPORT", "parity"}, "\"O\""},
    {{"QDCOMPORT", "stopbit"}, "2"},
    {{"QDUDPPORT", "ip"}, "\"10.0.0.1\""},
    {{"QDUDPPORT", "port"}, "\"16000\""},
    {{"QDUDPPORT", "clientIp"}, "\"10.0.0.2\""},
    {{"QDUDPPORT", "clientPort"}, "\"16001\""},
    {{"QDTCPPORT", "mode"}, "server"},
    {{"QDTCPPORT", "ip"}, "\"0.0.0.0\""},
    {{"QDTCPPORT", "port"}, "\"2001\""},
    {{"QDMQTTPORT", "host"}, "\"broker.lan\""},
    {{"QDMQTTPORT", "port"}, "\"8883\""},
    {{"QDMQTTPORT", "clientId"}, "\"halle-2\""},
    {{"QDMQTTPORT", "user"}, "\"anna\""},
    {{"QDMQTTPORT", "savePassword"}, "true"},
    {{"QDMQTTPORT", "password"}, "\"geheim\""},
    {{"QDMQTTPORT", "tls"}, "true"},
    {{"QDMQTTPORT", "caFile"}, "\"/etc/ca.pem\""},
    {{"QDMQTTPORT", "keepAlive"}, "20"},
    {{"QDMQTTPORT", "inTopic"}, "\"a/in\""},
    {{"QDMQTTPORT", "outTopic"}, "\"a/out\""},
    {{"QDMQTTPORT", "mappings"}, "\"#7 lab/+/temp #8 hall/#\""},
};

// Returns a non-default file value for a key of a given set. The filter keys and the shared input
// block come first and apply to every kind; the rest come from kOtherValues. An unknown key yields
// an empty string, which the test reports as a key with no test value.
std::string OtherValue(const std::string& set, const std::string& key) {
    if (key == "filterActive") return "true";
    if (key == "filterBounds") return "x=120 y=340";
    // The input block every kind shares.
    static const std::map<std::string, std::string> input{{"inputFormat", "json"},
                                                          {"firstChannel", "20"},
                                                          {"separator", "semicolon"},
                                                          {"textAsString", "true"},
                                                          {"names", "\"#20 temp #21 hum%20rel\""},
                                                          {"polls", "\"500 MEAS? 2000 READ%201\""}};
    if (const auto shared = input.find(key); shared != input.end()) return shared->second;
    const auto found = kOtherValues.find({set, key});
    return found == kOtherValues.end() ? std::string() : found->second;
}

// The key's value on the port in its file form, or an empty string when the set has no entry for
// the key.
std::string ValueText(TFLSet& set, const std::string& key, TQDPort& port) {
    std::string text;
    if (TFLEintrag* entry = set.Find(key)) entry->ValueToText(port, text);
    return text;
}

// Exactly four rows, whose Kind values run 1..4 in row order. PortKindRow returns a reference to
// the same row object, and both the row's set name and its schema name follow the listed order.
TEST(PortKindTable, OneRowPerKindInKindOrderWithItsOwnSection) {
    const auto table = PortKindTable();
    ASSERT_EQ(table.size(), 4u);
    const char* names[] = {"QDCOMPORT", "QDUDPPORT", "QDTCPPORT", "QDMQTTPORT"};
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(int(table[i].Kind), int(i) + 1);
        EXPECT_EQ(&PortKindRow(table[i].Kind), &table[i]);
        EXPECT_STREQ(table[i].SetName, names[i]);
        EXPECT_EQ(table[i].Schema().Name, names[i]);
        // The channel filter and then the input block close every kind's section, so that
        // a file of a port with none of the input settings written stays as it was.
        const auto& settings = table[i].Schema().Settings;
        const std::vector<std::string> closing{"filterActive", "filterBounds", "inputFormat",
                                               "firstChannel", "separator",    "textAsString",
                                               "names",        "polls"};
        // Guards the index arithmetic below, where settings.size() - closing.size() would wrap
        // around as an unsigned value if the schema were shorter.
        ASSERT_GE(settings.size(), closing.size());
        for (std::size_t k = 0; k < closing.size(); ++k)
            EXPECT_EQ(settings[settings.size() - closing.size() + k].Key, closing[k]);
    }
}

// For each kind, every setting is first changed through LoadValue to a value that differs from a
// new port's, so the round trip cannot pass by defaults alone. The port is then saved, removed,
// reloaded as the only port, and each value is compared on the loaded port through the same set.
TEST_F(TPortSets, EverySettingOfEveryKindSurvivesTheFile) {
    for (const TPortKindRow& row : PortKindTable()) {
        SCOPED_TRACE(row.SetName);
        TQDPort& port = list.AddPort(row.Kind);
        ASSERT_EQ(port.Kind(), row.Kind);
        TFLSet* set = port.SettingsSet();
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->Name, row.SetName);
        for (const TSetting& s : row.Schema().Settings) {
            const std::string other = OtherValue(row.SetName, s.Key);
            ASSERT_FALSE(other.empty()) << s.Key << ": no value for the test";
            // Proves the test value really changes the setting before it is loaded.
            EXPECT_NE(ValueText(*set, s.Key, port), other) << s.Key << ": a new port's value";
            set->Find(s.Key)->LoadValue(port, other);
            EXPECT_EQ(ValueText(*set, s.Key, port), other) << s.Key;
        }

        TPortsProject project(list);
        const std::string text = TFileLoad::SaveText(project);
        list.RemoveAll();
        TFileLoad::LoadText(text);
        ASSERT_EQ(list.Count(), 1);
        TQDPort& loaded = list.Port(0);
        ASSERT_EQ(loaded.Kind(), row.Kind);
        for (const TSetting& s : row.Schema().Settings)
            EXPECT_EQ(ValueText(*set, s.Key, loaded), OtherValue(row.SetName, s.Key)) << s.Key;
        // Saving the reloaded port must reproduce the text it came from.
        EXPECT_EQ(TFileLoad::SaveText(project), text);
        list.RemoveAll();
    }
}

} // namespace
