// SPDX-License-Identifier: GPL-3.0-or-later
// The refresh tick under a flood: a UDP port feeds 100 numeric displays as fast as a
// sender can, while the window runs as the program runs it. Reported: commands a second
// that reached the program, and the refresh tick's intervals (the Alive square changes
// at every tick), which must stay at 400 ± 100 ms however fast a device talks.
#include "app/uHubGui.h"
#include "app/uMain.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDNumericDisp.h"
#include "ports/uPorts.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"
#include "workspace/uSheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "WindowBench.h"

#include "BenchNet.h"

namespace {

// Set in main's prepare step, before any benchmark runs.
TMainForm* form = nullptr;
// The socket that plays the device. It lives in main's frame for the whole run.
TUdpSocket* device = nullptr;

void BM_RefreshUnderFlood(benchmark::State& state) {
    const double seconds = 5.0;
    // A single iteration of five seconds of wall time, with the flood and the event loop running
    // side by side.
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<long> sent{0};
        // Sends back to back with no pause: random channels 1 to 100 and values 0 to 99999. The
        // fixed seed 1 repeats the same sequence on every run.
        std::thread flood([&] {
            std::mt19937 rng(1);
            std::string command;
            while (!stop.load(std::memory_order_relaxed)) {
                command.assign(1, '#');
                command += std::to_string(1 + rng() % 100);
                command += 'F';
                command += std::to_string(int(rng() % 100000));
                command += ';';
                // Counts only the sends the socket accepted.
                if (device->Send(command)) sent.fetch_add(1, std::memory_order_relaxed);
            }
        });
        std::vector<double> ticks;
        QElapsedTimer clock;
        clock.start();
        // Each change of the Alive square's fill marks one refresh tick, stamped in milliseconds
        // since the start.
        std::uint32_t fill = form->Alive->Fill();
        while (clock.elapsed() < qint64(seconds * 1000)) {
            // Processes events for at most 5 ms per call, so a tick is seen within a few
            // milliseconds of the change.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (form->Alive->Fill() != fill) {
                fill = form->Alive->Fill();
                ticks.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
        }
        stop = true;
        flood.join();
        // N ticks give N-1 gaps, so fewer than two ticks leaves nothing to report.
        std::vector<double> gaps;
        for (std::size_t i = 1; i < ticks.size(); ++i)
            gaps.push_back(ticks[i] - ticks[i - 1]);
        if (gaps.empty()) {
            state.SkipWithError("no refresh tick");
            break;
        }
        // Divided by the nominal five seconds, not by the measured time.
        state.counters["commands/s"] = double(sent.load()) / seconds;
        state.counters["tick min ms"] = *std::min_element(gaps.begin(), gaps.end());
        state.counters["tick max ms"] = *std::max_element(gaps.begin(), gaps.end());
        double sum = 0;
        for (double g : gaps)
            sum += g;
        state.counters["tick mean ms"] = sum / double(gaps.size());
    }
}
BENCHMARK(BM_RefreshUnderFlood)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    TUdpSocket peer;
    device = &peer;
    return RunWindowBenchmarks(argc, argv, [&peer](TMainForm& mainForm) {
        form = &mainForm;
        mainForm.show();
        // Binds a probe to take a port number the program's UDP port can then use. The peer
        // connects to that port, so Send needs no address, and the program answers to the peer's
        // own port.
        const std::string local = FreeUdpPort();
        peer.Bind("127.0.0.1", "0");
        peer.Connect("127.0.0.1", local);
        TUDPPort& port = ProgramPorts().AddPort<TUDPPort>();
        port.SetIp("127.0.0.1");
        port.SetPort(local);
        port.SetClientIp("127.0.0.1");
        port.SetClientPort(std::to_string(peer.LocalPort()));
        for (int i = 0; i < 100; ++i) {
            auto* d = new TQDNumericDisp(TSheet::Current());
            d->setGeometry((i % 10) * 90, (i / 10) * 40, 85, 35);
            std::string source(1, '#');
            source += std::to_string(i + 1);
            d->SetSourceText(source);
        }
        // Waits up to five seconds for the terminal to connect, processing events so that the
        // connection can complete before the benchmarks start.
        mainForm.Hub->Connect();
        QElapsedTimer wait;
        wait.start();
        while (!Terminal->Connected() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    });
}
