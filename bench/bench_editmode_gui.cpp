// SPDX-License-Identifier: GPL-3.0-or-later
// Edit mode over very large instruments: twenty numeric displays of 9000 x 9000 pixels
// on one sheet, their handles shown and the edit view painted. Reports the resident
// memory the program holds afterwards and how long a full paint of the view takes.
#include "app/uTabBar.h"
#include "instruments/uQDNumericDisp.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

#include "WindowBench.h"

namespace {

TMainForm* form = nullptr;

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_EditModeOverLargeInstruments(benchmark::State& state) {
    const int count = int(state.range(0));
    form->TabBar->Select(piEdit);
    for (int i = 0; i < count; ++i) {
        auto* d = new TQDNumericDisp(TSheet::Current());
        d->setGeometry(i * 100, i * 100, 9000, 9000);
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // A full paint of the window: every handle in sight paints its instrument.
        benchmark::DoNotOptimize(form->grab());
    }
    state.counters["resident MB"] = ResidentMegabytes();
    TSheet::Current()->DeleteElements();
    form->TabBar->Select(piRun);
}
BENCHMARK(BM_EditModeOverLargeInstruments)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, [](TMainForm& mainForm) {
        form = &mainForm;
        mainForm.show();
    });
}
