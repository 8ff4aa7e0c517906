// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator as an MQTT device: it publishes what it sends on a topic of a broker and
// takes what Quandor publishes ("quandor/out") as received datagrams, so it answers polls
// and commands over MQTT as over UDP. The library's own thread keeps the connection.
#pragma once

#include <mutex>
#include <string>
#include <vector>

struct mosquitto;

class TSimMqtt {
public:
    static constexpr const char* kListenTopic = "quandor/out";

    ~TSimMqtt();
    bool Open(const std::string& host, const std::string& port, std::string topic,
              std::string& error);
    bool IsOpen() const { return mosq_ != nullptr; }
    void Publish(const std::string& payload);
    // The messages received since the last call.
    std::vector<std::string> TakeReceived();

private:
    mosquitto* mosq_ = nullptr;
    std::string topic_;
    std::mutex lock_;
    std::vector<std::string> received_;
};
