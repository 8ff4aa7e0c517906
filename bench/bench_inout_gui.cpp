// SPDX-License-Identifier: GPL-3.0-or-later
// A received command that an in/out relay forwards: the hub's checks and store, the
// relay's formula and the command it builds and hands to the ports, as a receive
// thread runs it. The ports only count; the figure is the program's own cost.
#include "CountingAllocator.h"
#include "WindowBench.h"

#include "app/uInit.h"
#include "app/uMain.h"
#include "app/uTabBar.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDInOut.h"
#include "ports/uPorts.h"
#include "workspace/uSheet.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

struct CountingPorts : THubPorts {
    long Sent = 0;
    bool ConnectAll() override { return true; }
    void DisconnectAll() override {}
    void StartAll() override {}
    bool AnyConnectionLost() override { return false; }
    bool SendAll(std::string_view, int) override {
        ++Sent;
        return true;
    }
};

void Forward(benchmark::State& state, const char* in, const char* out,
             const std::string (&commands)[2]) {
    TSheet::Current()->DeleteElements();
    auto* relay = new TQDInOut(TSheet::Current());
    std::string a = in, b = out;
    relay->SetSourceText(a);
    relay->SetOutSource(b);
    Terminal->CompileInputs(TQDElement::AllElements());
    CountingPorts ports;
    Terminal->SetPorts(&ports);
    Terminal->Connect();
    // The first forward sizes the reused command buffer.
    Terminal->ProcessCommand(commands[0], nullptr, false);
    ports.Sent = 0;
    const long before = Allocations.load();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Terminal->ProcessCommand(commands[i], nullptr, false));
        i ^= 1;
    }
    const double n = double(state.iterations());
    state.counters["allocs/command"] = double(Allocations.load() - before) / n;
    state.counters["sent/command"] = double(ports.Sent) / n;
    state.SetItemsProcessed(state.iterations());
    Terminal->Disconnect();
    Terminal->SetPorts(&ProgramPorts());
    TSheet::Current()->DeleteElements();
}

void BM_RelayForwardsNumber(benchmark::State& state) {
    static const std::string commands[2] = {"#5F3.25;", "#5F-17;"};
    Forward(state, "#5*2+1", "#6", commands);
}
BENCHMARK(BM_RelayForwardsNumber);

void BM_RelayForwardsText(benchmark::State& state) {
    static const std::string commands[2] = {"#5SPumpe an;", "#5SPumpe aus;"};
    Forward(state, "#5", "#60", commands);
}
BENCHMARK(BM_RelayForwardsText);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv);
}
