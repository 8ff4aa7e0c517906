// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI side of the receive path: a number command reaching a Qt instrument on
// the receiving thread, and the refresh tick that draws what changed.
#include "app/uHubGui.h"
#include "app/uInit.h"
#include "app/uMain.h"
#include "app/uTabBar.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDElement.h"
#include "ports/uPorts.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"

#include <QApplication>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "CountingAllocator.h"
#include "WindowBench.h"

namespace {

// A display instrument whose drawing is only the value hand-off.
class TBenchInstrument : public TQDElement {
public:
    TBenchInstrument(TSheet* owner, const std::string& source) : TQDElement(owner) {
        IOKind = ioNumericInput;
        HasDisplay = true;
        SetSource(source);
    }
    void UpdateDisplay() override { shown_ = TakeValue().Value; }
    double shown_ = 0;
};

TMainForm* form = nullptr;

void Compile() {
    Terminal->CompileInputs(TQDElement::AllElements());
    TQDElement::RebuildDisplayList();
}

void ClearSheet() {
    TSheet::Current()->DeleteElements();
    Compile();
}

// Receive thread's work for one number command: checks, store, formula, SetValue.
void BM_NumberCommandToInstrument(benchmark::State& state) {
    ClearSheet();
    new TBenchInstrument(TSheet::Current(), "#1*2+1");
    Compile();
    const long before = Allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(Terminal->ProcessCommand("#1F12.5;", nullptr, false));
    state.counters["allocs/cmd"] =
        double(Allocations.load() - before) / double(std::max<long>(1, long(state.iterations())));
    ClearSheet();
}
BENCHMARK(BM_NumberCommandToInstrument);

// One refresh tick over n instruments that all have a new value.
void BM_InstrumentRefresh(benchmark::State& state) {
    ClearSheet();
    std::vector<TBenchInstrument*> all;
    for (int i = 0; i < state.range(0); ++i)
        all.push_back(new TBenchInstrument(TSheet::Current(), "#1"));
    Compile();
    // Each round stores a value in every instrument (the receive side) and draws them.
    for (auto _ : state) {
        for (auto* e : all)
            e->SetValue(1.5);
        form->Hub->InstrumentRefresh();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ClearSheet();
}
BENCHMARK(BM_InstrumentRefresh)->Arg(10)->Arg(100)->Arg(1000);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, [](TMainForm& mainForm) { form = &mainForm; });
}
