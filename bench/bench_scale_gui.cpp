// SPDX-License-Identifier: GPL-3.0-or-later
// One full draw of an analog gauge and of a bar graph of 200 x 200 pixels: the scale's
// off-screen picture drawn again from nothing, and the whole instrument rendered with
// its frame, captions and labels around a freshly drawn picture.
#include "WindowBench.h"
#include "app/uTabBar.h"
#include "instruments/uQDAnalogDisp.h"
#include "instruments/uQDBargraph.h"
#include "workspace/uSheet.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSize = 200;

// A gauge with everything on: needle and knob, captions, read-outs and tick labels.
TQDAnalogDisp* Gauge() {
    auto* g = new TQDAnalogDisp(TSheet::Current());
    std::string name = "Pegel", unit = "m", source = "#5";
    int mode = TQDScale::mdInOut;
    bool on = true;
    g->SetDenom(name);
    g->SetSourceText(source);
    g->SetUnitText(unit);
    g->SetMode(mode);
    g->SetShowName(on);
    g->SetShowUnit(on);
    g->SetShowNumeric(on);
    g->SetScaleLabeling(on);
    g->setGeometry(0, 0, kSize, kSize);
    g->ShowValue(37.5);
    g->Scale->SetSliderPos(0.6);
    return g;
}

// A bar with its caption, end labels and the glow on both runs.
TQDBargraph* Bar() {
    auto* b = new TQDBargraph(TSheet::Current());
    std::string name = "Tank";
    bool on = true;
    b->SetDenom(name);
    b->SetShowName(on);
    b->SetShowMarks(on);
    b->SetEffectB(on);
    b->setGeometry(0, 0, kSize, kSize);
    b->ShowValue(62);
    return b;
}

void DrawPicture(benchmark::State& state, TQDScale* s) {
    QCoreApplication::processEvents();
    for (auto _ : state) {
        s->View->Invalidate();
        benchmark::DoNotOptimize(s->View->Picture().constBits());
    }
    state.counters["picture px"] = double(s->View->width() * s->View->height());
    TSheet::Current()->DeleteElements();
}

void RenderInstrument(benchmark::State& state, TQDScale* s) {
    QCoreApplication::processEvents();
    QImage target(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        s->View->Invalidate();
        s->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    TSheet::Current()->DeleteElements();
}

void BM_GaugePicture(benchmark::State& state) {
    DrawPicture(state, Gauge());
}
BENCHMARK(BM_GaugePicture)->Unit(benchmark::kMicrosecond);

void BM_BargraphPicture(benchmark::State& state) {
    DrawPicture(state, Bar());
}
BENCHMARK(BM_BargraphPicture)->Unit(benchmark::kMicrosecond);

void BM_GaugeRender(benchmark::State& state) {
    RenderInstrument(state, Gauge());
}
BENCHMARK(BM_GaugeRender)->Unit(benchmark::kMicrosecond);

void BM_BargraphRender(benchmark::State& state) {
    RenderInstrument(state, Bar());
}
BENCHMARK(BM_BargraphRender)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, [](TMainForm& form) { form.show(); });
}
