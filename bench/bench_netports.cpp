// SPDX-License-Identifier: GPL-3.0-or-later
// Round trips through the network ports: a device keeps 32 commands in flight to the program,
// whose relay sends each straight back; against a plain C echo over loopback in the same run.
// Over TCP the device is a client of the program's server port; over MQTT the device and the
// program (or the plain echo) meet on a Mosquitto broker that this program starts.
#include "../tests/ports/BrokerSupport.h"
#include "datapath/uCommand.h"
#include "datapath/uTerminal.h"
#include "formula/uCompiledElement.h"
#include "ports/uMQTTPort.h"
#include "ports/uPorts.h"
#include "ports/uTCPPort.h"
#include "ports/uTcpSocket.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindow = 32;
constexpr double kSeconds = 2.0;
const std::string kCommand = "#55F1.5;";

// What the in/out relay does: its input's value, sent at once on its output channel.
class TRelay : public TCompiledElement {
public:
    TRelay(TTerminal& hub, int in, int out) : hub_(hub), out_(out) {
        SetSource("#" + std::to_string(in));
        TokeniseSource();
        ParseTokens();
    }
    void SetValue(double v) override {
        if (BuildNumberCommand(out_, v, command_)) hub_.SendCommandUnlocked(command_, out_);
    }
    void SetText(const std::string&) override {}

private:
    TTerminal& hub_;
    int out_;
    std::string command_;
};

// ---------------------------------------------------------------- TCP

// The device: writes kWindow commands, then one more for each that comes back (each ends
// with ";"). Returns round trips per second.
double TcpRoundTrips(int fd) {
    for (int i = 0; i < kWindow; ++i)
        ::send(fd, kCommand.data(), kCommand.size(), MSG_NOSIGNAL);
    long back = 0;
    char buffer[4096];
    const auto start = Clock::now();
    double elapsed = 0;
    while ((elapsed = std::chrono::duration<double>(Clock::now() - start).count()) < kSeconds) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 1000) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            if (n < 0 && errno == EAGAIN) continue;
            break;
        }
        std::string more;
        for (ssize_t i = 0; i < n; ++i)
            if (buffer[i] == ';') {
                ++back;
                more += kCommand;
            }
        if (!more.empty()) ::send(fd, more.data(), more.size(), MSG_NOSIGNAL);
    }
    return double(back) / elapsed;
}

// The baseline: a thread that reads from its connection and writes back what it read. It
// frames as the program does and writes each command on its own (perCommand), or writes
// back each block as it came (a bound that no command-by-command sender reaches).
double TcpEchoRate(bool perCommand) {
    int error = 0;
    const int listener = tcpsocket::Listen("127.0.0.1", "0", error);
    const int device = tcpsocket::ConnectTo(
        "127.0.0.1", std::to_string(tcpsocket::LocalPort(listener)), 1000, error);
    int echo = -1;
    while ((echo = tcpsocket::Accept(listener)) < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<bool> stop{false};
    std::thread echoing([&] {
        char buffer[4096];
        std::string command;
        while (!stop.load(std::memory_order_relaxed)) {
            pollfd pfd{echo, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(echo, buffer, sizeof buffer, 0);
            if (n == 0) break;
            if (n < 0) continue;
            if (!perCommand) {
                ::send(echo, buffer, std::size_t(n), MSG_NOSIGNAL);
                continue;
            }
            for (ssize_t i = 0; i < n; ++i) {
                command += buffer[i];
                if (buffer[i] != ';') continue;
                ::send(echo, command.data(), command.size(), MSG_NOSIGNAL);
                command.clear();
            }
        }
    });
    const double rate = TcpRoundTrips(device);
    stop = true;
    echoing.join();
    for (int fd : {device, echo, listener})
        ::close(fd);
    return rate;
}

double TcpRelayRate() {
    TTerminal hub;
    TPortList list;
    list.SetHub(&hub);
    hub.SetPorts(&list);
    TTCPPort& port = list.AddPort<TTCPPort>();
    port.SetMode(TTcpMode::Server);
    port.SetPort("0");
    TRelay relay(hub, 55, 56);
    hub.CompileInputs({&relay});
    hub.Connect();
    int error = 0;
    const int device =
        tcpsocket::ConnectTo("127.0.0.1", std::to_string(port.ListeningPort()), 1000, error);
    while (!port.HasClient())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double rate = TcpRoundTrips(device);
    ::close(device);
    hub.Disconnect();
    hub.SetPorts(nullptr);
    return rate;
}

void BM_TcpRoundTrips(benchmark::State& state) {
    double echo = 0, bulk = 0, relay = 0;
    for (auto _ : state) {
        echo = TcpEchoRate(true);
        bulk = TcpEchoRate(false);
        relay = TcpRelayRate();
    }
    state.counters["echo_per_s"] = echo;
    state.counters["bulk_echo_per_s"] = bulk;
    state.counters["relay_per_s"] = relay;
    state.counters["ratio"] = relay / echo;
}
BENCHMARK(BM_TcpRoundTrips)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---------------------------------------------------------------- MQTT

// A client of the broker. As the device it publishes on `out` and, for each message that
// comes back on `in`, publishes the next; as the plain echo it republishes what comes in.
class TBrokerClient {
public:
    TBrokerClient(const std::string& port, std::string in, std::string out, bool echo)
        : in_(std::move(in)), out_(std::move(out)), echo_(echo) {
        mosquitto_lib_init();
        mosq_ = mosquitto_new(nullptr, true, this);
        // As the port has it.
        mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);
        mosquitto_connect_callback_set(mosq_, [](mosquitto* m, void* self, int) {
            mosquitto_subscribe(m, nullptr, static_cast<TBrokerClient*>(self)->in_.c_str(), 1);
        });
        mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* self, int, int, const int*) {
            static_cast<TBrokerClient*>(self)->ready_.store(true);
        });
        mosquitto_message_callback_set(
            mosq_, [](mosquitto* m, void* self, const mosquitto_message* message) {
                auto* c = static_cast<TBrokerClient*>(self);
                c->back_.fetch_add(1, std::memory_order_relaxed);
                if (c->echo_)
                    mosquitto_publish(m, nullptr, c->out_.c_str(), message->payloadlen,
                                      message->payload, 1, false);
                else if (!c->stop_.load(std::memory_order_relaxed))
                    c->Publish();
            });
        mosquitto_connect(mosq_, "127.0.0.1", std::stoi(port), 30);
        mosquitto_loop_start(mosq_);
        while (!ready_.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TBrokerClient() {
        mosquitto_disconnect(mosq_);
        mosquitto_loop_stop(mosq_, true);
        mosquitto_destroy(mosq_);
    }
    void Publish() {
        mosquitto_publish(mosq_, nullptr, out_.c_str(), int(kCommand.size()), kCommand.data(), 1,
                          false);
    }
    double RoundTrips() {
        for (int i = 0; i < kWindow; ++i)
            Publish();
        const auto start = Clock::now();
        const long before = back_.load();
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        const long count = back_.load() - before;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        stop_.store(true);
        return double(count) / elapsed;
    }

private:
    std::string in_, out_;
    bool echo_;
    mosquitto* mosq_ = nullptr;
    std::atomic<bool> ready_{false}, stop_{false};
    std::atomic<long> back_{0};
};

double MqttEchoRate(const std::string& port) {
    TBrokerClient echo(port, "echo/in", "echo/out", true);
    TBrokerClient device(port, "echo/out", "echo/in", false);
    return device.RoundTrips();
}

double MqttRelayRate(const std::string& brokerPort) {
    TTerminal hub;
    TPortList list;
    list.SetHub(&hub);
    hub.SetPorts(&list);
    TMQTTPort& port = list.AddPort<TMQTTPort>();
    port.SetPort(brokerPort);
    TRelay relay(hub, 55, 56);
    hub.CompileInputs({&relay});
    hub.Connect();
    while (!port.Listening())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    double rate = 0;
    {
        TBrokerClient device(brokerPort, "quandor/out", "quandor/in", false);
        rate = device.RoundTrips();
    }
    hub.Disconnect();
    hub.SetPorts(nullptr);
    return rate;
}

void BM_MqttRoundTrips(benchmark::State& state) {
    TBroker broker;
    if (!broker.Start()) {
        state.SkipWithError("no Mosquitto broker (Debian package mosquitto)");
        return;
    }
    double echo = 0, relay = 0;
    for (auto _ : state) {
        echo = MqttEchoRate(broker.Port());
        relay = MqttRelayRate(broker.Port());
    }
    state.counters["echo_per_s"] = echo;
    state.counters["relay_per_s"] = relay;
    state.counters["ratio"] = relay / echo;
}
BENCHMARK(BM_MqttRoundTrips)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
