// SPDX-License-Identifier: GPL-3.0-or-later
// A file recorder on #5 fed over UDP at a steady rate: a peer thread sends one number
// command per datagram, the program receives, dispatches and records them as it does in
// use, with its event loop running. A second instrument on #5 notes every value the port
// delivered; afterwards the record file must hold exactly those values, in that order.
//
// Each rate runs 3 s by default; --recorder_seconds=30 runs the full half minute:
//   build-bench/bench_filerec_gui --recorder_seconds=30
#include "WindowBench.h"

#include "datapath/uTerminal.h"
#include "instruments/uQDFileRec.h"
#include "ports/uPorts.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"
#include "workspace/uSheet.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchNet.h"

namespace {

using Clock = std::chrono::steady_clock;

double runSeconds = 3;

// Notes every value it is handed, under the hub lock, as the recorder beside it.
class TDeliveredValues : public TQDElement {
public:
    explicit TDeliveredValues(TSheet* owner) : TQDElement(owner) {
        IOKind = ioNumericInput;
        SetSource("#5");
    }
    void SetValue(double v) override { Values.push_back(v); }
    std::vector<double> Values;
};

std::string FreeUdpPort() {
    TUdpSocket probe;
    probe.Bind("127.0.0.1", "0");
    return std::to_string(probe.LocalPort());
}

// Lets the window's timers run for a while, idle in between as the program is.
void RunEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_RecorderOverUdp(benchmark::State& state) {
    const long rate = state.range(0);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("record.dat")).toStdString();

    TSheet::Current()->DeleteElements();
    auto* recorder = new TQDFileRec(TSheet::Current());
    std::string source = "#5", file = path;
    recorder->SetSourceText(source);
    recorder->SetFileName(file);
    auto* delivered = new TDeliveredValues(TSheet::Current());
    delivered->Values.reserve(std::size_t(double(rate) * runSeconds * 1.1));

    TUdpSocket peer;
    peer.Bind("127.0.0.1", "0");
    ProgramPorts().RemoveAll();
    TUDPPort& port = ProgramPorts().AddPort<TUDPPort>();
    port.SetPort(FreeUdpPort());
    port.SetClientIp("127.0.0.1");
    port.SetClientPort(std::to_string(peer.LocalPort()));
    peer.Connect("127.0.0.1", port.Port());
    TQDElement::CompileAll();

    long sent = 0, drops = 0;
    double seconds = 0;
    for (auto _ : state) {
        if (!Terminal->Connect()) {
            state.SkipWithError("the UDP port did not open");
            break;
        }
        const long dropsBefore = KernelDrops();
        std::atomic<bool> done{false};
        // 1 ms steps, each sending its share of the rate at once.
        std::thread sender([&] {
            const long total = long(double(rate) * runSeconds);
            const long perStep = std::max(1L, rate / 1000);
            auto next = Clock::now();
            char text[32];
            for (long i = 1; i <= total;) {
                for (long k = 0; k < perStep && i <= total; ++k, ++i) {
                    const int n = std::snprintf(text, sizeof text, "#5F%ld;", i);
                    if (peer.Send(std::string_view(text, std::size_t(n)))) ++sent;
                }
                next += std::chrono::milliseconds(1);
                std::this_thread::sleep_until(next);
            }
            done = true;
        });
        const auto start = Clock::now();
        while (!done)
            RunEventLoop(20);
        sender.join();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The last datagrams reach the port, then the connection ends as the user ends it.
        std::size_t seen = 0;
        do {
            {
                std::lock_guard lock(Terminal->HubLock);
                seen = delivered->Values.size();
            }
            RunEventLoop(300);
        } while ([&] {
            std::lock_guard lock(Terminal->HubLock);
            return delivered->Values.size() != seen;
        }());
        Terminal->Disconnect();
        drops = KernelDrops() - dropsBefore;
    }

    // The file: a start line, then "number value" for every delivered value.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    long recorded = 0, wrong = 0;
    while (std::getline(in, line)) {
        const std::size_t blank = line.find(' ');
        const long number = std::stol(line.substr(0, blank));
        const double value = std::stod(line.substr(blank + 1));
        if (std::size_t(recorded) >= delivered->Values.size() || number != recorded + 1 ||
            value != delivered->Values[std::size_t(recorded)])
            ++wrong;
        ++recorded;
    }
    state.counters["rate_asked"] = double(rate);
    state.counters["sent"] = double(sent);
    state.counters["sent_per_s"] = double(sent) / seconds;
    state.counters["kernel_drops"] = double(drops);
    state.counters["delivered"] = double(delivered->Values.size());
    state.counters["recorded"] = double(recorded);
    // Delivered values missing from the file, and records out of place: both must be 0.
    state.counters["lost"] = double(long(delivered->Values.size()) - recorded);
    state.counters["out_of_order"] = double(wrong);
    if (recorder->FaultShown()) state.SkipWithError("the recorder reported a fault");
    ProgramPorts().RemoveAll();
    TSheet::Current()->DeleteElements();
}
BENCHMARK(BM_RecorderOverUdp)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Our own option; the rest is Qt's and the benchmark library's.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* option = "--recorder_seconds=";
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0)
            runSeconds = std::max(0.1, std::atof(argv[i] + std::strlen(option)));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return RunWindowBenchmarks(argc, argv);
}
