// SPDX-License-Identifier: GPL-3.0-or-later
// The memory a long undo history holds: 10,000 steps on a project text of 200
// instruments, each step moving one instrument (one changed line) or a whole row of 20.
#include "project/uUndoStack.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

std::string ProjectText(const std::vector<int>& x) {
    std::string text = "QDGENERAL\nshowCompileState false\nQDSHEET\nname \"Blatt 1\"\n";
    for (std::size_t i = 0; i < x.size(); ++i)
        text += "QDNUMERICDISP\ndenom \"Anzeige " + std::to_string(i) +
                "\"\nsource \"#1\"\nunit \"\"\nposition x=" + std::to_string(x[i]) +
                " y=" + std::to_string(i * 60) + "\nsize x=200 y=50\nshowName false\ndecimal 2\n" +
                "font name=\"\" size=16 color=$20000000\nframewidth 6\n";
    return text;
}

void BM_HistoryOf10000Steps(benchmark::State& state) {
    const int moved = int(state.range(0)); // instruments each step moves
    for (auto _ : state) {
        std::vector<int> x(200, 10);
        TUndoStack stack;
        stack.Reset(ProjectText(x));
        for (int step = 0; step < 10000; ++step) {
            for (int k = 0; k < moved; ++k)
                x[std::size_t((step * 7 + k) % 200)] += 10;
            stack.Record(ProjectText(x));
        }
        state.counters["history KB"] = double(stack.StepBytes()) / 1024.0;
        state.counters["bytes per step"] = double(stack.StepBytes()) / 10000.0;
        benchmark::DoNotOptimize(stack.Depth());
    }
}
BENCHMARK(BM_HistoryOf10000Steps)->Arg(1)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
