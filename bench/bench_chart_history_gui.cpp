// SPDX-License-Identifier: GPL-3.0-or-later
// The charts over a long session: a day at 100 samples a second on the four curves of a
// multi time chart (simulated time, the samples taken by the benchmark itself), its memory
// against the budget, and scrolling the paused view through that day step by step, a
// window at a time and with the whole day in view. Then the hand-off of "Jeder Wert": a
// value from the receive side to a point of the curve.
#include "WindowBench.h"

#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDTimeChart.h"
#include "workspace/uSheet.h"

#include <QImage>
#include <cmath>

namespace {

constexpr std::int64_t kPeriodMs = 10;
constexpr std::int64_t kDayMs = 24 * 3600 * 1000;
constexpr std::int64_t kTickMs = 400;

std::size_t ChartBytes(TQDChartBase* c) {
    std::size_t bytes = 0;
    for (int k = 0; k < c->Curves(); ++k)
        bytes += c->Chart->Series(k).Points.MemoryBytes();
    return bytes;
}

// The chart after a day, made once for the benchmarks that look at it.
TQDMultiTimeChart* DayChart() {
    static TQDMultiTimeChart* chart = [] {
        auto* c = new TQDMultiTimeChart(TSheet::Current());
        double period = 0.01;
        c->SetSamplePeriod(period);
        c->StreamStart();
        c->Sampler().SetRunning(false); // the benchmark takes the samples itself
        c->setGeometry(0, 0, 300, 200);
        for (std::int64_t now = 0; now < kDayMs;) {
            for (const std::int64_t end = now + kTickMs; now < end; now += kPeriodMs) {
                const double t = double(now) / 1000;
                // A slow sine, a faster one, a ramp and a noise-like wobble, each its own.
                c->SetValue(50 + 40 * std::sin(t * 0.01));
                c->CurveInputs[0]->SetValue(50 + 30 * std::sin(t * 1.3));
                c->CurveInputs[1]->SetValue(std::fmod(t, 15.0) * 5);
                c->CurveInputs[2]->SetValue(20 + 10 * std::sin(t * 91.7) * std::sin(t * 0.37));
                c->Sample(now);
            }
            c->UpdateDisplay();
        }
        return c;
    }();
    return chart;
}

void BM_DayOfSamplesInTheBudget(benchmark::State& state) {
    TQDMultiTimeChart* c = nullptr;
    for (auto _ : state)
        c = DayChart();
    state.counters["memory_MB"] = double(ChartBytes(c)) / (1 << 20);
    state.counters["budget_MB"] = TQDChartBase::MemoryBudgetMB();
    state.counters["points_per_curve"] = double(c->Chart->Series(0).Points.Count());
    state.counters["whole_points_per_curve"] =
        double(c->Chart->Series(0).Points.Count() - c->Chart->Series(0).Points.ReducedCount());
    // What keeping every sample would hold.
    state.counters["unreduced_MB"] = double(kDayMs / kPeriodMs) * 4 * 16 / (1 << 20);
}
BENCHMARK(BM_DayOfSamplesInTheBudget)->Unit(benchmark::kSecond)->Iterations(1);

// Paused, the view steps back through the day: arg 0 a window of 10 minutes at a time,
// arg 1 the whole day in view, moved by a tenth of it; cursors and legend on.
void BM_ScrollThroughTheDay(benchmark::State& state) {
    TQDMultiTimeChart* c = DayChart();
    TChartView* chart = c->Chart;
    chart->SetPaused(true);
    chart->ShowCursors(true);
    chart->ShowLegend(true);
    const double day = double(kDayMs) / 1000;
    const double span = state.range(0) == 0 ? 600 : day;
    const double step = state.range(0) == 0 ? span : day / 10;
    QImage image(chart->size(), QImage::Format_RGB32);
    double end = day;
    for (auto _ : state) {
        chart->SetPausedView(TChartExtent{end - span, end, 0, 100});
        chart->SetCursors(end - span * 0.7, end - span * 0.3, 50);
        chart->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        end -= step;
        if (end - span < -step) end = day;
    }
    chart->SetPaused(false);
}
BENCHMARK(BM_ScrollThroughTheDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "Jeder Wert": a value reaching the chart's formula on the receive side (stamped and
// queued), and its way into the curve at the next refresh, per value.
void BM_EveryValueHandOff(benchmark::State& state) {
    auto* c = new TQDTimeChart(TSheet::Current());
    std::int32_t every = TQDChartBase::smEveryValue;
    c->SetSampling(every);
    c->StreamStart();
    std::int64_t n = 0;
    for (auto _ : state) {
        c->SetValue(double(n % 1000));
        if (++n % 4096 == 0) c->UpdateDisplay();
    }
    c->UpdateDisplay();
    state.SetItemsProcessed(n);
    state.counters["lost"] = double(c->LostSamples());
    c->StreamStop();
    delete c;
}
BENCHMARK(BM_EveryValueHandOff);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv);
}
