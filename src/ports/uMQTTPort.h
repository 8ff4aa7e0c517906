// SPDX-License-Identifier: GPL-3.0-or-later
// The MQTT port: a client of a broker. Messages on the input topic carry command texts,
// framed like datagrams; every command sent is published on the output topic; and a table
// maps topics on which devices publish a plain number or text (wildcards allowed) to
// channels. libmosquitto's own thread keeps the broker connection and reconnects after a
// loss, so a broker that went away is no lost port: the box shows the link's state.
#pragma once

#include "datapath/uCommand.h"
#include "datapath/uInputFramer.h"
#include "ports/uPortKinds.h"
#include "ports/uPorts.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;
struct mosquitto_message;

// Messages on a device's topic become commands on one channel.
struct TTopicMapping {
    std::string Filter; // "sensors/+/temperature"
    int Channel = 0;
    bool operator==(const TTopicMapping&) const = default;
};

// The table as one line of the project file: "#7 lab/+/temp #8 hall/#".
std::string MappingsText(const std::vector<TTopicMapping>& mappings);
// Reads that line; pairs without a channel 0..999 or without a topic are left out.
std::vector<TTopicMapping> ParseMappings(std::string_view text);

inline constexpr const char* DefaultMqttHost = "127.0.0.1";
inline constexpr const char* DefaultMqttPort = "1883";
inline constexpr const char* DefaultMqttInTopic = "quandor/in";
inline constexpr const char* DefaultMqttOutTopic = "quandor/out";
inline constexpr int DefaultMqttKeepAlive = 60;

class TMQTTPort : public TQDPort {
public:
    // Commands published and not yet confirmed by the broker wait in the library: while
    // the broker is away, stalled or slower than the senders. Beyond this many they are
    // dropped and counted, as on every other port.
    static constexpr int kWaitingSlots = 1024;
    // How long Connect waits for the broker's answer.
    static constexpr int kConnectTimeoutMs = 3000;

    explicit TMQTTPort(TPortList& list);
    ~TMQTTPort() override;

    bool Connect() override;
    void Disconnect() override;
    void Start() override;
    bool LinkUp() const override { return linkUp_.load(); }
    // The broker confirmed every subscription of the current link: messages on the topics
    // reach the port from now on.
    bool Listening() const { return linkUp_.load() && acks_.load() >= subscriptions_.load(); }
    std::uint64_t Dropped() const override { return dropped_.load(); }
    bool Send(std::string_view text) override;
    // "MQTT 127.0.0.1 /1883"
    std::string Description() const override;
    static constexpr TPortKind kKind = TPortKind::Mqtt;
    TPortKind Kind() const override { return kKind; }
    // Its row in the kind table (uPortKinds): the settings in file order, the box's line.
    static void Describe(TSchemaOf<TMQTTPort>& s);
    static std::string Summary(const TMQTTPort& port, const TTextLookup& text);

    // Settings, taken at the next connect.
    std::string Host() const;
    void SetHost(const std::string& host);
    std::string Port() const;
    void SetPort(const std::string& port);
    // Empty: the library makes one up, different for every connection.
    std::string ClientId() const;
    void SetClientId(const std::string& id);
    std::string User() const;
    void SetUser(const std::string& user);
    std::string Password() const;
    void SetPassword(const std::string& password);
    // The password goes into the project file only when this is set.
    bool SavePassword() const;
    void SetSavePassword(bool save);
    // The password as the project file keeps it: empty unless it is to be saved.
    std::string StoredPassword() const;
    bool Tls() const;
    void SetTls(bool tls);
    // Empty: the system's certificates.
    std::string CaFile() const;
    void SetCaFile(const std::string& file);
    int KeepAlive() const;
    void SetKeepAlive(int seconds);
    std::string InTopic() const;
    void SetInTopic(const std::string& topic);
    std::string OutTopic() const;
    void SetOutTopic(const std::string& topic);
    std::vector<TTopicMapping> Mappings() const;
    void SetMappings(std::vector<TTopicMapping> mappings);
    std::string MappingsLine() const { return MappingsText(Mappings()); }
    void SetMappingsLine(const std::string& line) { SetMappings(ParseMappings(line)); }

private:
    struct TSettings {
        std::string Host = DefaultMqttHost;
        std::string Port = DefaultMqttPort;
        std::string ClientId;
        std::string User;
        std::string Password;
        bool SavePassword = false;
        bool Tls = false;
        std::string CaFile;
        int KeepAlive = DefaultMqttKeepAlive;
        std::string InTopic = DefaultMqttInTopic;
        std::string OutTopic = DefaultMqttOutTopic;
        std::vector<TTopicMapping> Mappings;
    };
    template <class F> void Change(F&& change);

    static void OnConnect(mosquitto*, void* self, int rc);
    static void OnDisconnect(mosquitto*, void* self, int rc);
    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message);
    static void OnSubscribe(mosquitto*, void* self, int, int, const int*);
    static void OnPublish(mosquitto*, void* self, int);
    // Asks for the subscriptions once per link, whichever of the start and the broker's
    // answer comes second.
    void Subscribe();
    void HandleMessage(const char* topic, std::string_view payload);
    void DeliverMapped(int channel, std::string_view payload);
    void Close();

    mutable std::mutex settingsLock_;
    TSettings settings_;
    // What the open connection uses: fixed from Connect to Disconnect.
    TSettings active_;

    mosquitto* mosq_ = nullptr;
    // Held by senders while they publish, and by Close to destroy the client.
    std::mutex clientLock_;
    std::atomic<bool> started_{false};
    std::atomic<bool> linkUp_{false};
    std::atomic<int> waiting_{0}; // published, not yet confirmed
    std::mutex subscribeLock_;
    int link_ = 0;                      // links the broker accepted, under subscribeLock_
    int subscribedLink_ = 0;            // the link whose subscriptions were asked for, the same
    std::atomic<int> subscriptions_{1}; // asked for on the current link
    std::atomic<int> acks_{0};          // confirmed on it
    std::atomic<std::uint64_t> dropped_{0};
    // The broker's first answer, awaited by Connect.
    std::mutex answerLock_;
    std::condition_variable answered_;
    int answer_ = -1;
    TInputFramer framer_{Input()}; // the library's thread only
    std::string command_;          // the same
};
