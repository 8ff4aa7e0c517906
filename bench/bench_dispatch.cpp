// SPDX-License-Identifier: GPL-3.0-or-later
// A number command whose channel feeds 1, 10 or 100 elements with three-token
// formulas (#5*2): checks, store and re-evaluation of every dependent, in
// commands per second.
#include "datapath/uTerminal.h"
#include "formula/uCompiledElement.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Stands in for an instrument: it keeps only the last value it was handed and a flag that it
// changed, so the timing holds the dispatch and not any display work.
struct TSinkElement : TCompiledElement {
    void SetValue(double value) override {
        Value = value;
        ValueChanged = true;
    }
    void SetText(const std::string&) override {}
    double Value = 0;
    bool ValueChanged = false;
};

// The argument is the number of dependents: every element reads "#5*2", so each command on channel
// 5 re-evaluates all of them.
void BM_ProcessCommandWithDependents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TTerminal hub;
    std::vector<std::unique_ptr<TSinkElement>> elements;
    std::vector<TCompiledElement*> list;
    for (int i = 0; i < count; ++i) {
        elements.push_back(std::make_unique<TSinkElement>());
        elements.back()->SetSource("#5*2");
        list.push_back(elements.back().get());
    }
    // Compiled once before the timed loop.
    hub.CompileInputs(list);
    // Channel 5, value 12.5, passed with no port.
    const std::string_view command = "#5F12.5;";
    for (auto _ : state)
        benchmark::DoNotOptimize(hub.ProcessCommand(command, nullptr, false));
    // One command per iteration, so the iteration rate is the command rate.
    state.counters["cmd/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Reads a stored value so the stores into the sinks count as used.
    benchmark::DoNotOptimize(elements.front()->Value);
}
BENCHMARK(BM_ProcessCommandWithDependents)->Arg(1)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
