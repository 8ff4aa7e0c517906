// SPDX-License-Identifier: GPL-3.0-or-later
// Forwarding through the program: a relay takes what one interface receives and sends it
// on another at once, from the receiving thread. Measured as round trips a second with 32
// commands in flight, against a plain C echo over loopback in the same run; over two
// pseudo-terminal serial lines as bytes a second; and with a third port, a serial line
// whose far end never reads, also fed by the relay.
#include "datapath/uCommand.h"
#include "datapath/uTerminal.h"
#include "formula/uCompiledElement.h"
#include "ports/uComPort.h"
#include "ports/uPorts.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "BenchNet.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindow = 32;
constexpr double kSeconds = 2.0;

// What the in/out relay does: its input's value, sent at once on its output channel.
class TRelay : public TCompiledElement {
public:
    TRelay(TTerminal& hub, int in, int out) : hub_(hub), out_(out) {
        std::string source = "#";
        source += std::to_string(in);
        SetSource(source);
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

// Keeps kWindow commands in flight from `from` and counts those that come back on `to`
// for kSeconds. Returns round trips per second.
double RoundTrips(TUdpSocket& from, TUdpSocket& to, int channel) {
    std::string command = "#";
    command += std::to_string(channel);
    command += "F1.5;";
    char buffer[256];
    for (int i = 0; i < kWindow; ++i)
        from.Send(command);
    long back = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    while ((elapsed = std::chrono::duration<double>(Clock::now() - start).count()) < kSeconds) {
        if (to.Receive(buffer, sizeof buffer, 1000) < 0) {
            from.Send(command); // lost on the way: keep the window full
            continue;
        }
        ++back;
        from.Send(command);
    }
    return double(back) / elapsed;
}

// The baseline: one thread that receives each datagram and sends it on, in plain C.
double EchoRate() {
    // As the program has it: one socket faces the sender, another the receiver.
    TUdpSocket a, b, echoIn, echoOut;
    a.Bind("127.0.0.1", "0");
    b.Bind("127.0.0.1", "0");
    echoIn.Bind("127.0.0.1", "0");
    echoOut.Bind("127.0.0.1", "0");
    a.Connect("127.0.0.1", std::to_string(echoIn.LocalPort()));
    echoIn.Connect("127.0.0.1", std::to_string(a.LocalPort()));
    echoOut.Connect("127.0.0.1", std::to_string(b.LocalPort()));
    b.Connect("127.0.0.1", std::to_string(echoOut.LocalPort()));
    std::atomic<bool> stop{false};
    std::thread echoing([&] {
        char buffer[256];
        while (!stop.load(std::memory_order_relaxed)) {
            const int n = echoIn.Receive(buffer, sizeof buffer, 50);
            if (n > 0) echoOut.Send(std::string_view(buffer, std::size_t(n)));
        }
    });
    const double rate = RoundTrips(a, b, 55);
    stop = true;
    echoing.join();
    return rate;
}

// A UDP port of the list whose peer is the given socket; the port admits the channels.
TUDPPort& AddUdp(TPortList& list, TUdpSocket& peer, int low, int high) {
    TUDPPort& port = list.AddPort<TUDPPort>();
    port.SetPort(FreeUdpPort());
    port.SetClientIp("127.0.0.1");
    port.SetClientPort(std::to_string(peer.LocalPort()));
    port.SetFilterActive(true);
    port.SetFilterLow(low);
    port.SetFilterHigh(high);
    peer.Connect("127.0.0.1", port.Port());
    return port;
}

struct TPty {
    TPty() {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
        Name = ::ttyname(slave);
        termios tio{};
        ::tcgetattr(master, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(master, TCSANOW, &tio);
    }
    ~TPty() {
        ::close(master);
        ::close(slave);
    }
    int master = -1, slave = -1;
    std::string Name;
};

double RelayRate(bool stalledLine, std::uint64_t& dropped) {
    TTerminal hub;
    TPortList list;
    list.SetHub(&hub);
    hub.SetPorts(&list);
    TUdpSocket in, out;
    in.Bind("127.0.0.1", "0");
    out.Bind("127.0.0.1", "0");
    AddUdp(list, in, 50, 55);
    AddUdp(list, out, 56, 56);
    TPty line;
    TComPort* serial = nullptr;
    if (stalledLine) {
        serial = &list.AddPort<TComPort>();
        serial->SetPortName(line.Name);
    }
    TRelay relay(hub, 55, 56);
    hub.CompileInputs({&relay});
    hub.Connect();
    const double rate = RoundTrips(in, out, 55);
    dropped = serial ? serial->Dropped() : 0;
    hub.Disconnect();
    hub.SetPorts(nullptr);
    return rate;
}

void BM_UdpRelayRoundTrips(benchmark::State& state) {
    double echo = 0, relay = 0, stalled = 0;
    std::uint64_t dropped = 0, none = 0;
    for (auto _ : state) {
        echo = EchoRate();
        relay = RelayRate(false, none);
        stalled = RelayRate(true, dropped);
    }
    state.counters["echo_per_s"] = echo;
    state.counters["relay_per_s"] = relay;
    state.counters["ratio"] = relay / echo;
    state.counters["stalled_line_per_s"] = stalled;
    state.counters["stalled_ratio"] = stalled / relay;
    state.counters["stalled_dropped"] = double(dropped);
}
BENCHMARK(BM_UdpRelayRoundTrips)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The device on one line writes number commands as fast as the line takes them; the relay
// sends each on the second line, whose far end counts what arrives.
void BM_SerialRelay(benchmark::State& state) {
    TTerminal hub;
    TPortList list;
    list.SetHub(&hub);
    hub.SetPorts(&list);
    TPty a, b;
    TComPort& in = list.AddPort<TComPort>();
    in.SetPortName(a.Name);
    in.SetBaudRate(921600);
    TComPort& out = list.AddPort<TComPort>();
    out.SetPortName(b.Name);
    out.SetBaudRate(921600);
    out.SetFilterActive(true);
    out.SetFilterLow(56);
    out.SetFilterHigh(56);
    in.SetFilterActive(true);
    in.SetFilterLow(50);
    in.SetFilterHigh(55);
    TRelay relay(hub, 55, 56);
    hub.CompileInputs({&relay});
    hub.Connect();

    const std::string command = "#55F123.5;";
    std::string block;
    while (block.size() < 4000)
        block += command;
    std::atomic<bool> stop{false};
    std::thread device([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            std::size_t done = 0;
            while (done < block.size() && !stop.load(std::memory_order_relaxed)) {
                const ssize_t n = ::write(a.master, block.data() + done, block.size() - done);
                if (n > 0) done += std::size_t(n);
            }
        }
    });
    double rate = 0;
    for (auto _ : state) {
        char buffer[4096];
        long bytes = 0;
        const auto start = Clock::now();
        double elapsed = 0;
        while ((elapsed = std::chrono::duration<double>(Clock::now() - start).count()) < kSeconds) {
            const ssize_t n = ::read(b.master, buffer, sizeof buffer);
            if (n > 0) bytes += n;
        }
        rate = double(bytes) / elapsed;
    }
    stop = true;
    device.join();
    hub.Disconnect();
    hub.SetPorts(nullptr);
    state.counters["bytes_per_s"] = rate;
    // 921600 baud with start and stop bits carries 92160 bytes per second.
    state.counters["x_921600_baud"] = rate / 92160.0;
}
BENCHMARK(BM_SerialRelay)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
