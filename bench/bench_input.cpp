// SPDX-License-Identifier: GPL-3.0-or-later
// The input formats on the receive thread's path: lines of columns and name:value pairs
// and JSON documents framed into commands (the sink counts them, as the port hands them
// to the hub), with the heap allocations they make after warm-up.
#include "CountingAllocator.h"
#include "datapath/uInputFramer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Lines of n values such as a board prints them, different values in each.
std::string Lines(TInputFormat format, int columns, int lines) {
    std::string text;
    for (int l = 0; l < lines; ++l) {
        if (format == TInputFormat::Json) text += '{';
        for (int c = 0; c < columns; ++c) {
            if (c) text += ',';
            const std::string number = std::to_string(c);
            if (format == TInputFormat::NameValue) text.append("v").append(number).append(":");
            if (format == TInputFormat::Json) text.append("\"v").append(number).append("\":");
            text.append(std::to_string(l % 1000))
                .append(".")
                .append(std::to_string((l * 7 + c) % 100));
        }
        if (format == TInputFormat::Json) text += '}';
        text += "\r\n";
    }
    return text;
}

void Frame(benchmark::State& state, TInputFormat format) {
    const int columns = int(state.range(0));
    constexpr int kLines = 1000;
    const std::string text = Lines(format, columns, kLines);
    TInputConfig config;
    config.SetFormat(format);
    TInputFramer framer(config);
    long values = 0;
    auto sink = [&](std::string_view command, bool) {
        benchmark::DoNotOptimize(command.data());
        ++values;
    };
    framer.FeedStream(text, sink); // warm-up: names, the JSON parser's buffers
    values = 0;
    const long before = Allocations.load();
    for (auto _ : state)
        framer.FeedStream(text, sink);
    const long allocations = Allocations.load() - before;
    const double lines = double(state.iterations()) * kLines;
    state.counters["values/s"] = benchmark::Counter(double(values), benchmark::Counter::kIsRate);
    state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
    state.counters["allocs/line"] = double(allocations) / lines;
    if (config.Dropped() != 0) state.SkipWithError("input dropped");
}

void BM_Columns(benchmark::State& state) {
    Frame(state, TInputFormat::Columns);
}
void BM_NameValue(benchmark::State& state) {
    Frame(state, TInputFormat::NameValue);
}
void BM_Json(benchmark::State& state) {
    Frame(state, TInputFormat::Json);
}

BENCHMARK(BM_Columns)->Arg(4)->Arg(16);
BENCHMARK(BM_NameValue)->Arg(4)->Arg(16);
BENCHMARK(BM_Json)->Arg(4)->Arg(16);

} // namespace

BENCHMARK_MAIN();
