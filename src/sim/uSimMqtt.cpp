// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/uSimMqtt.h"

#include <charconv>
#include <mosquitto.h>
#include <utility>

// Runs only when Open got as far as creating a client; disconnecting before stopping the network
// thread lets the disconnect go out, and the library is cleaned up last, after the client is
// destroyed.
TSimMqtt::~TSimMqtt() {
    if (!mosq_) return;
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, true);
    mosquitto_destroy(mosq_);
    mosquitto_lib_cleanup();
}

bool TSimMqtt::Open(const std::string& host, const std::string& port, std::string topic,
                    std::string& error) {
    // The whole port text must be digits of one number: any trailing character, as in "1883x",
    // leaves from_chars short of the end and fails.
    int number = 0;
    if (std::from_chars(port.data(), port.data() + port.size(), number).ptr !=
        port.data() + port.size()) {
        error = "no port number: " + port;
        return false;
    }
    mosquitto_lib_init();
    // A null id with a clean session lets libmosquitto choose a random client id; this object is
    // passed as the user data the message callback below casts back.
    mosq_ = mosquitto_new(nullptr, true, this);
    if (!mosq_) {
        error = "no MQTT client";
        return false;
    }
    topic_ = std::move(topic);
    // Subscribes on each successful connect, so the listen topic is subscribed again after the
    // library reconnects on its own.
    mosquitto_connect_callback_set(mosq_, [](mosquitto* m, void*, int rc) {
        if (rc == 0) mosquitto_subscribe(m, nullptr, kListenTopic, 0);
    });
    // Runs on the library's own thread, hence the lock shared with TakeReceived; once 1024
    // messages wait unread, further ones are dropped.
    mosquitto_message_callback_set(mosq_, [](mosquitto*, void* self, const mosquitto_message* msg) {
        auto* sim = static_cast<TSimMqtt*>(self);
        std::lock_guard lock(sim->lock_);
        if (sim->received_.size() < 1024)
            sim->received_.emplace_back(static_cast<const char*>(msg->payload),
                                        std::size_t(msg->payloadlen));
    });
    // A keep-alive of 30 seconds; the network loop is started only once the connect call
    // succeeded.
    const int rc = mosquitto_connect(mosq_, host.c_str(), number, 30);
    if (rc != MOSQ_ERR_SUCCESS || mosquitto_loop_start(mosq_) != MOSQ_ERR_SUCCESS) {
        error = mosquitto_strerror(rc);
        mosquitto_destroy(mosq_);
        mosq_ = nullptr;
        return false;
    }
    return true;
}

void TSimMqtt::Publish(const std::string& payload) {
    if (!mosq_ || payload.empty()) return;
    // A line form goes as one message without its line end.
    std::string_view body = payload;
    // Strips every trailing CR and LF, so "1.5,2\r\n" goes out as "1.5,2".
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.remove_suffix(1);
    // Sent with QoS 0 and not retained.
    mosquitto_publish(mosq_, nullptr, topic_.c_str(), int(body.size()), body.data(), 0, false);
}

std::vector<std::string> TSimMqtt::TakeReceived() {
    std::lock_guard lock(lock_);
    // Swaps in an empty list under the lock, so each message is handed out once.
    return std::exchange(received_, {});
}
