// SPDX-License-Identifier: GPL-3.0-or-later
// The receive path: framing, checks and storing of number commands, and the
// terminal's character hand-off. The "allocs/cmd" counter comes from the counting
// allocator of CountingAllocator.h and must stay 0 for number commands.
#include "datapath/uBuffer.h"
#include "datapath/uCommand.h"
#include "datapath/uTerminal.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "CountingAllocator.h"

namespace {

constexpr int CommandsPerStream = 1000;

struct TFilter : TPortFilterView {
    bool FilterActive() const override { return true; }
    int FilterLow() const override { return 50; }
    int FilterHigh() const override { return 999; }
};

// A device's output: number commands of typical forms on many channels, with
// line ends and noise between some of them.
std::string MakeStream() {
    const char* const values[] = {"12.345",           "-0,5",    "1E-05", "42",
                                  "3.14159265358979", "-1234.5", "0",     "2e3"};
    std::string stream;
    for (int i = 0; i < CommandsPerStream; ++i) {
        stream += '#';
        stream += std::to_string(1 + i * 37 % 999);
        stream += 'F';
        stream += values[i % 8];
        stream += ';';
        if (i % 4 == 0) stream += "\r\n";
    }
    return stream;
}

void BM_FramedNumberCommands(benchmark::State& state) {
    const std::string stream = MakeStream();
    TTerminal hub;
    TFilter port;
    TCommandFramer framer;
    long handled = 0;
    auto sink = [&](std::string_view command, bool silent) {
        handled += hub.ProcessCommand(command, &port, silent) ? 1 : 0;
    };
    framer.FeedStream(stream, sink); // warm up
    const long before = Allocations.load();
    for (auto _ : state) {
        for (char c : stream)
            framer.Feed(c, sink);
    }
    const long allocations = Allocations.load() - before;
    benchmark::DoNotOptimize(handled);
    const double commands = static_cast<double>(state.iterations()) * CommandsPerStream;
    state.SetItemsProcessed(static_cast<std::int64_t>(commands));
    state.counters["cmd/s"] = benchmark::Counter(commands, benchmark::Counter::kIsRate);
    state.counters["allocs/cmd"] = static_cast<double>(allocations) / commands;
}
BENCHMARK(BM_FramedNumberCommands);

// The same commands already framed: the share of the checks and the store.
void BM_ProcessNumberCommand(benchmark::State& state) {
    const std::string stream = MakeStream();
    std::vector<std::string> commands;
    TCommandFramer framer;
    framer.FeedStream(stream,
                      [&](std::string_view command, bool) { commands.emplace_back(command); });
    TTerminal hub;
    TFilter port;
    const long before = Allocations.load();
    for (auto _ : state) {
        for (const auto& command : commands)
            benchmark::DoNotOptimize(hub.ProcessCommand(command, &port, false));
    }
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(commands.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(n));
    state.counters["allocs/cmd"] = static_cast<double>(Allocations.load() - before) / n;
}
BENCHMARK(BM_ProcessNumberCommand);

// The terminal's raw view: one 10 ms batch of 999 characters put and drained.
void BM_CharBufferPutDrain(benchmark::State& state) {
    TCharBuffer buffer;
    constexpr int Batch = 999;
    unsigned sum = 0;
    const long before = Allocations.load();
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i)
            buffer.Put(static_cast<std::uint8_t>(i));
        buffer.StartRead();
        std::uint8_t c;
        while (buffer.ReadNext(c))
            sum += c;
    }
    benchmark::DoNotOptimize(sum);
    const double chars = static_cast<double>(state.iterations()) * Batch;
    state.SetItemsProcessed(static_cast<std::int64_t>(chars));
    state.counters["allocs/char"] = static_cast<double>(Allocations.load() - before) / chars;
}
BENCHMARK(BM_CharBufferPutDrain);

} // namespace

BENCHMARK_MAIN();
