// SPDX-License-Identifier: GPL-3.0-or-later
// The file recorder's own cost: handing one value over on a receive thread while the
// writer runs, and how many values a second it formats and writes to disk from start to
// stop.
#include "datapath/uRecorder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

std::string TempFile() {
    char pattern[] = "/tmp/quandor_bench_recorder_XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd >= 0) ::close(fd);
    return pattern;
}

void BM_RecorderAdd(benchmark::State& state) {
    const std::string path = TempFile();
    TRecorder recorder;
    recorder.Start(path, {false, true, true});
    double v = 0;
    for (auto _ : state)
        recorder.Add(v += 0.25);
    recorder.Stop();
    state.counters["lines"] = double(recorder.LineCount());
    std::remove(path.c_str());
}
BENCHMARK(BM_RecorderAdd);

// From the first value to the closed file, numbered and time-stamped.
void BM_RecorderToDisk(benchmark::State& state) {
    const std::string path = TempFile();
    const long values = state.range(0);
    for (auto _ : state) {
        TRecorder recorder;
        recorder.Restart();
        recorder.Start(path, {false, true, true});
        for (long i = 0; i < values; ++i)
            recorder.Add(double(i) * 0.001);
        recorder.Stop();
        if (recorder.LineCount() != std::uint32_t(values)) state.SkipWithError("values missing");
    }
    state.SetItemsProcessed(state.iterations() * values);
    std::remove(path.c_str());
}
BENCHMARK(BM_RecorderToDisk)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
