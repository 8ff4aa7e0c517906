// SPDX-License-Identifier: GPL-3.0-or-later
// The time charts: one repaint of a 300 x 200 chart zoomed out to all of its points, with
// a million and ten million of them (the points beyond the chart's memory budget reduced
// to its history), without and with the cursors and the legend, and the refresh tick of
// four multi time charts with four curves each that have sampled every 10 ms for an hour.
#include "WindowBench.h"

#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDTimeChart.h"
#include "workspace/uSheet.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <vector>

namespace {

void BM_RepaintAllPoints(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    auto* chart = new TQDTimeChart(TSheet::Current());
    chart->resize(300, 200);
    TPointStore& points = chart->Chart->Series(0).Points;
    // A noisy sine sampled every 10 ms.
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) * 0.01;
        points.Append(t, 5 + 4 * std::sin(t * 0.05) + 0.5 * std::sin(t * 7.3));
    }
    double min = 0, max = double(n) * 0.01;
    chart->SetScaleTMax(max);
    chart->SetScaleTMin(min);
    const bool tools = state.range(1) != 0;
    chart->Chart->ShowCursors(tools);
    chart->Chart->ShowLegend(tools);
    QImage image(chart->Chart->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        chart->Chart->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["bytes_per_point"] = double(points.MemoryBytes()) / double(n);
    state.counters["points_kept"] = double(points.Count());
    delete chart;
}
BENCHMARK(BM_RepaintAllPoints)
    ->ArgsProduct({{1'000, 1'000'000, 10'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Four charts of four curves at 10 ms, an hour of samples each; a tick drains the 40
// samples of 400 ms into each chart, moves its window and paints it.
void BM_RefreshTickAfterAnHour(benchmark::State& state) {
    constexpr int kCharts = 4;
    constexpr std::int64_t kPeriodMs = 10;
    constexpr std::int64_t kHourMs = 3600 * 1000;
    constexpr std::int64_t kTickMs = 400;
    std::vector<TQDMultiTimeChart*> charts;
    for (int i = 0; i < kCharts; ++i) {
        auto* c = new TQDMultiTimeChart(TSheet::Current());
        double period = 0.01;
        c->SetSamplePeriod(period);
        c->StreamStart();
        c->Sampler().SetRunning(false); // the benchmark takes the samples itself
        c->setGeometry(0, i * 200, 300, 200);
        charts.push_back(c);
    }
    std::int64_t now = 0;
    const auto advance = [&](std::int64_t until) {
        for (; now < until; now += kPeriodMs)
            for (TQDMultiTimeChart* c : charts)
                c->Sample(now);
    };
    // Every curve has a value from the start.
    for (TQDMultiTimeChart* c : charts) {
        c->SetValue(1);
        for (TQDElement* input : c->CurveInputs)
            input->SetValue(2);
    }
    while (now < kHourMs) {
        advance(now + kTickMs);
        for (TQDMultiTimeChart* c : charts)
            c->UpdateDisplay();
    }
    std::vector<QImage> images;
    for (TQDMultiTimeChart* c : charts)
        images.emplace_back(c->Chart->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        advance(now + kTickMs);
        state.ResumeTiming();
        for (std::size_t i = 0; i < charts.size(); ++i) {
            charts[i]->UpdateDisplay();
            charts[i]->Chart->render(&images[i]);
        }
    }
    state.counters["points_per_curve"] = double(charts[0]->Chart->Series(0).Points.Count());
    for (TQDMultiTimeChart* c : charts) {
        c->StreamStop();
        delete c;
    }
}
BENCHMARK(BM_RefreshTickAfterAnHour)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv);
}
