// SPDX-License-Identifier: GPL-3.0-or-later
// Receive paths of the ports under load: UDP datagrams from another thread over loopback
// against a plain recv loop, and a serial byte stream through a pseudo-terminal.
#include "datapath/uTerminal.h"
#include "ports/uComPort.h"
#include "ports/uPorts.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "BenchNet.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the commands the monitored port hands on after the hub processed them.
class TCountingMonitor : public TPortMonitor {
public:
    void AddRawChar(std::uint8_t) override {}
    void AddCommand(std::string_view, bool) override {
        last.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        count.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<long> count{0};
    std::atomic<Clock::rep> last{0};
};

// Waits until count reaches expected or has not moved for half a second (bounded by 20 s).
template <typename Counter> long WaitUntilQuiet(const Counter& count, long expected) {
    long seen = -1;
    auto moved = Clock::now();
    for (int i = 0; i < 2000; ++i) {
        const long now = count.load();
        if (now >= expected) return now;
        if (now != seen)
            moved = Clock::now();
        else if (Clock::now() - moved > std::chrono::milliseconds(500))
            break;
        seen = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return count.load();
}

double Seconds(Clock::time_point start, Clock::rep last) {
    return std::chrono::duration<double>(Clock::time_point(Clock::duration(last)) - start).count();
}

constexpr long kDatagrams = 100000;

// Sends kDatagrams number commands from its own socket to 127.0.0.1:toPort as fast as it can.
// Returns how many the kernel accepted.
long SendBurst(TUdpSocket& sender, std::uint16_t toPort) {
    sender.Connect("127.0.0.1", std::to_string(toPort));
    char text[32];
    long sent = 0;
    for (long i = 0; i < kDatagrams; ++i) {
        const int n = std::snprintf(text, sizeof text, "#5F%ld;", i % 1000);
        sent += sender.Send(std::string_view(text, std::size_t(n)));
    }
    return sent;
}

// Baseline: a plain blocking recv loop on a socket of its own, doing nothing with the data.
double BaselineRate(long& received, long& drops) {
    TUdpSocket sender;
    sender.Bind("127.0.0.1", "0");
    const int receiver = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length);
    const std::uint16_t receiverPort = ntohs(address.sin_port);
    address.sin_port = htons(sender.LocalPort());
    ::connect(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Wakes the loop now and then so that it can end.
    timeval wake{0, 10000};
    ::setsockopt(receiver, SOL_SOCKET, SO_RCVTIMEO, &wake, sizeof wake);

    std::atomic<long> count{0};
    std::atomic<Clock::rep> last{0};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        char buffer[65536];
        while (!stop.load(std::memory_order_relaxed)) {
            if (::recv(receiver, buffer, sizeof buffer, 0) < 0) continue;
            last.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
            count.fetch_add(1, std::memory_order_relaxed);
        }
    });
    const long dropsBefore = KernelDrops();
    const auto start = Clock::now();
    const long sent = SendBurst(sender, receiverPort);
    received = WaitUntilQuiet(count, sent);
    stop = true;
    reader.join();
    drops = KernelDrops() - dropsBefore;
    ::close(receiver);
    return double(received) / Seconds(start, last.load());
}

double PortRate(long& sent, long& processed, long& drops) {
    TTerminal hub;
    TCountingMonitor monitor;
    TPortList list;
    list.SetHub(&hub);
    list.SetMonitor(&monitor);
    TUdpSocket sender;
    sender.Bind("127.0.0.1", "0");
    // A port number nobody uses right now.
    unsigned localPort = 0;
    {
        TUdpSocket probe;
        probe.Bind("127.0.0.1", "0");
        localPort = probe.LocalPort();
    }
    TUDPPort& port = list.AddPort<TUDPPort>();
    port.SetPort(std::to_string(localPort));
    port.SetClientIp("127.0.0.1");
    port.SetClientPort(std::to_string(sender.LocalPort()));
    list.ConnectAll();
    list.SelectMonitor(1);
    list.StartAll();
    const long dropsBefore = KernelDrops();
    const auto start = Clock::now();
    sent = SendBurst(sender, std::uint16_t(localPort));
    processed = WaitUntilQuiet(monitor.count, sent);
    drops = KernelDrops() - dropsBefore;
    list.DisconnectAll();
    return double(processed) / Seconds(start, monitor.last.load());
}

void BM_UdpReceive(benchmark::State& state) {
    double port = 0, baseline = 0;
    long sent = 0, processed = 0, portDrops = 0, received = 0, baselineDrops = 0;
    for (auto _ : state) {
        baseline = BaselineRate(received, baselineDrops);
        port = PortRate(sent, processed, portDrops);
    }
    state.counters["port_cmd_per_s"] = port;
    state.counters["recv_per_s"] = baseline;
    state.counters["ratio"] = port / baseline;
    state.counters["port_kernel_drops"] = double(portDrops);
    // Commands the kernel delivered that the port did not hand on.
    state.counters["port_lost"] = double(sent - portDrops - processed);
    state.counters["send_failed"] = double(kDatagrams - sent);
    state.counters["recv_kernel_drops"] = double(baselineDrops);
    state.counters["recv_taken"] = double(received);
}
BENCHMARK(BM_UdpReceive)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A serial line at full speed: the device side writes command after command into the
// master of a pseudo-terminal, the port frames and processes them on its receive thread.
void BM_SerialStream(benchmark::State& state) {
    int master = -1, slave = -1;
    char name[128] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    termios tio{};
    ::tcgetattr(master, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(master, TCSANOW, &tio);

    TTerminal hub;
    TCountingMonitor monitor;
    TPortList list;
    list.SetHub(&hub);
    list.SetMonitor(&monitor);
    TComPort& port = list.AddPort<TComPort>();
    port.SetPortName(name);
    port.SetBaudRate(921600);
    list.ConnectAll();
    list.SelectMonitor(1);
    list.StartAll();

    const std::string command = "#5F123.456;";
    std::string block;
    while (block.size() < 4096)
        block += command;
    constexpr long kBlocks = 500;
    const long commandsPerBlock = long(block.size() / command.size());
    double rate = 0;
    long expected = 0;
    for (auto _ : state) {
        const long before = monitor.count.load();
        const auto start = Clock::now();
        for (long i = 0; i < kBlocks; ++i) {
            std::size_t done = 0;
            while (done < block.size()) {
                const ssize_t n = ::write(master, block.data() + done, block.size() - done);
                if (n > 0) done += std::size_t(n);
            }
        }
        expected = kBlocks * commandsPerBlock;
        const long processed = WaitUntilQuiet(monitor.count, before + expected) - before;
        rate = double(processed) * double(command.size()) / Seconds(start, monitor.last.load());
        state.counters["lost"] = double(expected - processed);
    }
    list.DisconnectAll();
    ::close(master);
    ::close(slave);
    state.counters["bytes_per_s"] = rate;
    // 921600 baud with start and stop bits carries 92160 bytes per second.
    state.counters["x_921600_baud"] = rate / 92160.0;
}
BENCHMARK(BM_SerialStream)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
