// SPDX-License-Identifier: GPL-3.0-or-later
// Operating the output instruments: a click on a switch of a bar of ten (the switches
// change, the command is built and handed to the ports, the feedback bar appears), the
// send of a numeric output's typed text, and painting the bar of ten switches. The
// ports only count; the figures are the program's own cost.
#include "WindowBench.h"

#include "datapath/uTerminal.h"
#include "instruments/uQDNumericOut.h"
#include "instruments/uQDSwitch.h"
#include "instruments/uSendAnim.h"
#include "instruments/uSendField.h"
#include "ports/uPorts.h"
#include "workspace/uSheet.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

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

// A connected hub with counting ports for the length of one benchmark.
struct Connected {
    CountingPorts ports;
    Connected() {
        Terminal->CompileInputs(TQDElement::AllElements());
        Terminal->SetPorts(&ports);
        Terminal->Connect();
    }
    ~Connected() {
        Terminal->Disconnect();
        Terminal->SetPorts(&ProgramPorts());
        TSheet::Current()->DeleteElements();
    }
};

TQDSwitch* BarOfTen(int mode) {
    TSheet::Current()->DeleteElements();
    auto* bar = new TQDSwitch(TSheet::Current());
    std::string output = "#5";
    std::int32_t count = 10, m = mode;
    bar->SetSourceText(output);
    bar->SetSwitchCount(count);
    bar->SetSwitchMode(m);
    int width = 600;
    bar->SetWidth(width);
    return bar;
}

// The feedback bars end on their timer; a benchmark loop gives them no time, so they
// are cleared outside the measured time now and then.
void ClearFeedback(benchmark::State& state, QWidget* instrument, long iteration) {
    if (iteration % 256 != 0) return;
    state.PauseTiming();
    qDeleteAll(instrument->findChildren<TAnim*>());
    state.ResumeTiming();
}

void BM_SwitchClick(benchmark::State& state) {
    TQDSwitch* bar = BarOfTen(int(state.range(0)));
    Connected hub;
    long i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bar->SwitchClick(int(i % 10)));
        ClearFeedback(state, bar, ++i);
    }
    state.counters["sent/click"] = double(hub.ports.Sent) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SwitchClick)
    ->Arg(TQDSwitch::smXor)
    ->Arg(TQDSwitch::smSwitchBar)
    ->Arg(TQDSwitch::smDipSwitch);

void BM_NumericOutSend(benchmark::State& state) {
    TSheet::Current()->DeleteElements();
    auto* out = new TQDNumericOut(TSheet::Current());
    std::string output = "#5", text = "-12,375";
    out->SetSourceText(output);
    out->SetEditText(text);
    Connected hub;
    long i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(out->Send());
        ClearFeedback(state, out, ++i);
    }
    state.counters["sent/send"] = double(hub.ports.Sent) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumericOutSend);

// One full paint of a bar of ten switches, 600 x 50, half of them pressed.
void BM_SwitchBarPaint(benchmark::State& state) {
    TQDSwitch* bar = BarOfTen(TQDSwitch::smDipSwitch);
    for (int i = 1; i < 10; i += 2)
        bar->SwitchClick(i);
    QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bar->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
    TSheet::Current()->DeleteElements();
}
BENCHMARK(BM_SwitchBarPaint);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv);
}
