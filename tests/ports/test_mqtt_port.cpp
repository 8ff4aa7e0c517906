// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uMQTTPort.h"

#include "ports/BrokerSupport.h"
#include "ports/PortTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TMQTTPortMappings, LineRoundTripAndPairsThatDoNotRead) {
    struct TCase {
        const char* line;
        std::vector<TTopicMapping> mappings;
        const char* written;
    };
    const TCase cases[] = {
        {"#7 lab/+/temp #8 hall/#", {{"lab/+/temp", 7}, {"hall/#", 8}}, "#7 lab/+/temp #8 hall/#"},
        // A topic may hold blanks; extra blanks between words do not count.
        {"#12  my room/temp  #0 #", {{"my room/temp", 12}, {"#", 0}}, "#12 my room/temp #0 #"},
        // No topic, a channel past 999, or words before the first channel: left out.
        {"stray #5 #1000 x #6 a", {{"#1000 x", 5}, {"a", 6}}, "#5 #1000 x #6 a"},
        {"", {}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<TTopicMapping> read = ParseMappings(c.line);
        EXPECT_EQ(read, c.mappings);
        EXPECT_EQ(MappingsText(read), c.written);
    }
}

TEST(TMQTTPort, PasswordReachesTheFileOnlyWhenItIsToBeSaved) {
    TPortList list;
    TMQTTPort& port = list.AddPort<TMQTTPort>();
    EXPECT_EQ(port.Description(), "MQTT 127.0.0.1 /1883");
    port.SetPassword("geheim");
    EXPECT_EQ(port.StoredPassword(), "");
    port.SetSavePassword(true);
    EXPECT_EQ(port.StoredPassword(), "geheim");
}

// One MQTT port of the program on a real broker, with a device on the same broker that
// listens to the port's output topic.
class TMqttPortConcurrency : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TBroker::Installed()) << "the Debian package mosquitto is missing";
        ASSERT_TRUE(broker.Start());
        list.SetHub(&hub);
        list.SetMonitor(&monitor.feed);
        port.SetPort(broker.Port());
        port.SetMappings({{"lab/+/temp", 7}, {"hall/#", 8}});
        device =
            std::make_unique<TMqttPeer>(broker.Port(), std::vector<std::string>{"quandor/out"});
        ASSERT_TRUE(WaitSeconds(5, [&] { return device->Ready(); }));
        ASSERT_TRUE(list.ConnectAll());
        list.StartAll();
        ASSERT_TRUE(WaitSeconds(5, [&] { return port.Listening(); }));
    }
    void TearDown() override {
        list.DisconnectAll();
        device.reset();
    }

    // The device publishes, then a marker on the input topic; the broker keeps one client's
    // messages in order, so once the marker is in, the rest has been handled.
    void Deliver(std::initializer_list<std::pair<std::string, std::string>> messages) {
        for (const auto& [topic, payload] : messages)
            ASSERT_TRUE(device->Publish(topic, payload));
        const double marker = ++markers;
        ASSERT_TRUE(device->Publish("quandor/in", "#49F" + std::to_string(int(marker)) + ";"));
        ASSERT_TRUE(WaitSeconds(5, [&] { return ChannelValue(hub, 49) == marker; }));
    }

    TBroker broker;
    TTerminal hub;
    TTermLog monitor;
    TPortList list;
    TMQTTPort& port = list.AddPort<TMQTTPort>();
    std::unique_ptr<TMqttPeer> device;
    int markers = 0;
};

TEST_F(TMqttPortConcurrency, InputTopicCarriesCommandsFramedLikeDatagrams) {
    list.SelectMonitor(1);
    Deliver(
        {{"quandor/in", "#1F1;#2F2,5;xx#3SHallo;"}, {"quandor/in", "#5F1"}, {"quandor/in", ";"}});
    list.SelectMonitor(0);
    EXPECT_EQ(ChannelValue(hub, 1), 1.0);
    EXPECT_EQ(ChannelValue(hub, 2), 2.5);
    EXPECT_EQ(ChannelText(hub, 3), "Hallo");
    EXPECT_EQ(ChannelValue(hub, 5), 0.0) << "a command never spans two messages";
    monitor.Drain();
    EXPECT_EQ(monitor.raw, "#1F1;#2F2,5;xx#3SHallo;|#5F1|;|#49F1;|");
}

TEST_F(TMqttPortConcurrency, MappedTopicsBecomeNumberOrTextCommands) {
    Deliver({{"lab/a/temp", " 21.5 "}});
    EXPECT_EQ(ChannelValue(hub, 7), 21.5);
    Deliver({{"hall/door/state", "offen"}, {"lab/b/temp", "-3,25"}});
    EXPECT_EQ(ChannelText(hub, 8), "offen");
    EXPECT_EQ(ChannelValue(hub, 7), -3.25);
    // Not matched by any filter, or a text that would cut the command short: nothing.
    Deliver({{"lab/a/b/temp", "99"}, {"lab/temp", "98"}, {"hall/x", "a;#9F1"}});
    EXPECT_EQ(ChannelValue(hub, 7), -3.25);
    EXPECT_EQ(ChannelText(hub, 8), "offen");
    EXPECT_EQ(ChannelValue(hub, 9), 0.0);
    // Control characters go as from any other input; a relay never passes them on.
    Deliver({{"hall/x", std::string("a\0b\x1b[2J\x07"
                                    "c",
                                    9)}});
    EXPECT_EQ(ChannelText(hub, 8), "ab[2Jc");
}

TEST_F(TMqttPortConcurrency, EachStartSubscribesOnceAndARetainedMessageArrivesOnce) {
    ASSERT_TRUE(device->Publish("quandor/in", "#12F1;", true));
    Deliver({});
    list.SelectMonitor(1);
    const auto retainedSeen = [&] {
        monitor.Drain();
        int count = 0;
        for (std::size_t at = 0; (at = monitor.raw.find("#12F1;|", at)) != std::string::npos; ++at)
            ++count;
        return count;
    };
    // The start and the broker's answer race; either order subscribes once.
    for (int round = 0; round < 20; ++round) {
        list.DisconnectAll();
        const int before = retainedSeen();
        ASSERT_TRUE(list.ConnectAll());
        list.StartAll();
        ASSERT_TRUE(WaitSeconds(5, [&] { return port.Listening(); }));
        Deliver({});
        EXPECT_EQ(retainedSeen() - before, 1) << "round " << round;
    }
    list.SelectMonitor(0);
}

TEST_F(TMqttPortConcurrency, AStalledBrokerFillsABoundedQueueAndDropsTheRest) {
    broker.Pause();
    constexpr int kSent = 20000;
    for (int i = 0; i < kSent; ++i)
        port.Send("#6F" + std::to_string(i) + ";");
    // The link looks up (no keep-alive ran out): the bound holds anyway.
    EXPECT_GE(port.Dropped(), std::uint64_t(kSent - TMQTTPort::kWaitingSlots));
    broker.Resume();
    // What waited goes out; then the queue has room again.
    ASSERT_TRUE(WaitSeconds(10, [&] { return device->Payloads().size() > 0; }));
    ASSERT_TRUE(WaitSeconds(10, [&] {
        const std::uint64_t before = port.Dropped();
        port.Send("#6F-1;");
        return port.Dropped() == before;
    }));
    EXPECT_TRUE(WaitSeconds(10, [&] { return device->Payloads().ends_with("#6F-1;"); }));
}

TEST_F(TMqttPortConcurrency, EverySentCommandIsPublishedInOrder) {
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        const std::string command = "#7F" + std::to_string(i) + ";";
        ASSERT_TRUE(port.Send(command));
        expected += command;
    }
    EXPECT_TRUE(WaitSeconds(5, [&] { return device->Payloads().size() >= expected.size(); }));
    EXPECT_EQ(device->Payloads(), expected);
    EXPECT_EQ(device->Received().front().first, "quandor/out");
}

TEST_F(TMqttPortConcurrency, ABrokerThatComesBackIsTakenUpAgainWithoutLosingCommands) {
    const int deviceSubscriptions = device->Subscriptions();
    broker.Stop();
    ASSERT_TRUE(WaitSeconds(5, [&] { return !port.LinkUp(); }));
    EXPECT_TRUE(port.IsConnected());
    EXPECT_FALSE(list.AnyConnectionLost()) << "a broker away is no lost device";
    ASSERT_TRUE(broker.Start());
    ASSERT_TRUE(WaitSeconds(15, [&] { return port.Listening(); }));
    ASSERT_TRUE(WaitSeconds(15, [&] { return device->Ready(deviceSubscriptions); }));
    // Both ways again, nothing sent after the broker's return lost.
    Deliver({{"quandor/in", "#11F4;"}, {"lab/c/temp", "20"}});
    EXPECT_EQ(ChannelValue(hub, 11), 4.0);
    EXPECT_EQ(ChannelValue(hub, 7), 20.0);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(port.Send("#6F" + std::to_string(i) + ";"));
    std::string expected;
    for (int i = 0; i < 20; ++i)
        expected += "#6F" + std::to_string(i) + ";";
    EXPECT_TRUE(WaitSeconds(5, [&] { return device->Payloads().size() >= expected.size(); }));
    EXPECT_EQ(device->Payloads(), expected);
}

TEST_F(TMqttPortConcurrency, DisconnectEndsTheLibrarysThread) {
    const int threads = ThreadCount();
    list.DisconnectAll();
    EXPECT_EQ(ThreadCountSettledAt(threads - 1), threads - 1);
    EXPECT_FALSE(port.Send("#7F1;"));
}

TEST(TMqttConnectConcurrency, FailsWithoutABrokerOrWithCredentialsItRefuses) {
    ASSERT_TRUE(TBroker::Installed());
    TBroker broker("anna", "geheim");
    TPortList list;
    list.SetHub(nullptr);
    TMQTTPort& port = list.AddPort<TMQTTPort>();
    port.SetPort(broker.Port());
    EXPECT_FALSE(port.Connect()) << "nobody listens yet";
    ASSERT_TRUE(broker.Start());
    port.SetUser("anna");
    port.SetPassword("falsch");
    EXPECT_FALSE(port.Connect());
    port.SetPassword("geheim");
    EXPECT_TRUE(port.Connect());
    port.Disconnect();
}

} // namespace
