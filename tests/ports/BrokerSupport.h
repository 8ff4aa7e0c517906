// SPDX-License-Identifier: GPL-3.0-or-later
// A real Mosquitto broker for the MQTT tests, on a free loopback port, started and stopped
// by the test (also in the middle of one, to take the broker away), and a small client of
// it that stands for a device.
#pragma once

#include "ports/uTcpSocket.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <mosquitto.h>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

inline constexpr const char* kMosquittoBinary = "/usr/sbin/mosquitto";

// Polls until done() holds or the time is up; bounded, so a fault fails, not hangs.
template <class F> bool WaitSeconds(double seconds, F&& done) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class TBroker {
public:
    // user/password: the broker takes only this user; empty: anyone.
    explicit TBroker(std::string user = {}, std::string password = {})
        : user_(std::move(user)), password_(std::move(password)) {
        char dir[] = "/tmp/quandor-broker-XXXXXX";
        if (::mkdtemp(dir)) dir_ = dir;
        int error = 0;
        const int probe = tcpsocket::Listen("127.0.0.1", "0", error);
        port_ = tcpsocket::LocalPort(probe);
        ::close(probe);
    }
    ~TBroker() {
        Stop();
        if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    TBroker(const TBroker&) = delete;
    TBroker& operator=(const TBroker&) = delete;

    static bool Installed() { return ::access(kMosquittoBinary, X_OK) == 0; }

    // Starts the broker and waits until it takes connections.
    bool Start() {
        if (dir_.empty() || port_ == 0) return false;
        const std::string config = dir_ + "/mosquitto.conf";
        {
            std::ofstream out(config);
            out << "listener " << port_ << " 127.0.0.1\n"
                << "persistence false\n"
                << "log_dest none\n"
                << "set_tcp_nodelay true\n";
            // Run as root it would change to its own user, who cannot read this folder.
            if (::getuid() == 0) out << "user root\n";
            if (user_.empty()) {
                out << "allow_anonymous true\n";
            } else {
                out << "allow_anonymous false\n"
                    << "password_file " << dir_ << "/passwords\n";
            }
        }
        if (!user_.empty()) {
            const std::string command = "mosquitto_passwd -b -c '" + dir_ + "/passwords' '" +
                                        user_ + "' '" + password_ + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) return false;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl(kMosquittoBinary, kMosquittoBinary, "-c", config.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid_ < 0) return false;
        return WaitSeconds(5, [&] {
            int error = 0;
            const int fd = tcpsocket::ConnectTo("127.0.0.1", Port(), 200, error);
            if (fd >= 0) ::close(fd);
            return fd >= 0;
        });
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::kill(pid_, SIGCONT); // a paused broker takes the signal only once it runs
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Stalls the broker as a hung machine would: its connections stay open, nothing moves.
    void Pause() { ::kill(pid_, SIGSTOP); }
    void Resume() { ::kill(pid_, SIGCONT); }
    std::string Port() const { return std::to_string(port_); }

private:
    std::string user_, password_;
    std::string dir_;
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
};

// A device on the broker: publishes, and collects what arrives on its subscriptions. It
// subscribes again whenever it reconnects.
class TMqttPeer {
public:
    TMqttPeer(const std::string& port, std::vector<std::string> topics)
        : topics_(std::move(topics)) {
        mosquitto_lib_init();
        mosq_ = mosquitto_new(nullptr, true, this);
        mosquitto_connect_callback_set(mosq_, [](mosquitto* m, void* self, int rc) {
            if (rc != 0) return;
            auto* peer = static_cast<TMqttPeer*>(self);
            for (const std::string& t : peer->topics_)
                mosquitto_subscribe(m, nullptr, t.c_str(), 1);
            peer->connected_.store(true);
        });
        mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* self, int, int, const int*) {
            static_cast<TMqttPeer*>(self)->subscribed_.fetch_add(1);
        });
        mosquitto_disconnect_callback_set(mosq_, [](mosquitto*, void* self, int) {
            static_cast<TMqttPeer*>(self)->connected_.store(false);
        });
        mosquitto_message_callback_set(
            mosq_, [](mosquitto*, void* self, const mosquitto_message* message) {
                auto* peer = static_cast<TMqttPeer*>(self);
                std::lock_guard lock(peer->lock_);
                peer->received_.emplace_back(message->topic,
                                             std::string(static_cast<const char*>(message->payload),
                                                         std::size_t(message->payloadlen)));
            });
        mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
        mosquitto_connect_async(mosq_, "127.0.0.1", std::stoi(port), 10);
        mosquitto_loop_start(mosq_);
    }
    ~TMqttPeer() {
        mosquitto_disconnect(mosq_);
        mosquitto_loop_stop(mosq_, true);
        mosquitto_destroy(mosq_);
    }
    // Connected, and the broker confirmed every subscription of this connection.
    bool Ready(int subscriptionsBefore = 0) const {
        return connected_.load() && subscribed_.load() >= subscriptionsBefore + int(topics_.size());
    }
    int Subscriptions() const { return subscribed_.load(); }
    bool Publish(const std::string& topic, const std::string& payload, bool retain = false) {
        return mosquitto_publish(mosq_, nullptr, topic.c_str(), int(payload.size()), payload.data(),
                                 1, retain) == MOSQ_ERR_SUCCESS;
    }
    std::vector<std::pair<std::string, std::string>> Received() const {
        std::lock_guard lock(lock_);
        return received_;
    }
    // The payloads received so far, one after another.
    std::string Payloads() const {
        std::string all;
        for (const auto& [topic, payload] : Received())
            all += payload;
        return all;
    }

private:
    std::vector<std::string> topics_;
    mosquitto* mosq_ = nullptr;
    std::atomic<bool> connected_{false};
    std::atomic<int> subscribed_{0};
    mutable std::mutex lock_;
    std::vector<std::pair<std::string, std::string>> received_;
};
