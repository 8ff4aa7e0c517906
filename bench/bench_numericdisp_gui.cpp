// SPDX-License-Identifier: GPL-3.0-or-later
// One refresh tick of a sheet full of numeric displays that all got a new value:
// UpdateDisplay on each of them and the painting that follows, rendered offscreen.
// The window is made large enough that every display is on screen and is painted.
#include "WindowBench.h"
#include "app/uHubGui.h"
#include "app/uInit.h"
#include "app/uMain.h"
#include "app/uRunPage.h"
#include "app/uTabBar.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDNumericDisp.h"
#include "ports/uPorts.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <mutex>
#include <vector>

namespace {

TMainForm* form = nullptr;

constexpr int kColumns = 10;

// Counts the paint events of the displays' labels, to show each tick paints them all.
class TPaintCounter : public QObject {
public:
    long Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && dynamic_cast<TQDNumericDisp*>(watched)) ++Paints;
        return false;
    }
};

std::vector<TQDNumericDisp*> Fill(int count) {
    TSheet::Current()->DeleteElements();
    std::vector<TQDNumericDisp*> all;
    for (int i = 0; i < count; ++i) {
        auto* d = new TQDNumericDisp(TSheet::Current());
        d->move((i % kColumns) * 200, (i / kColumns) * 50);
        std::string unit = "V";
        bool on = true;
        d->SetUnitText(unit);
        d->SetShowUnit(on);
        all.push_back(d);
    }
    const int rows = (count + kColumns - 1) / kColumns;
    form->resize(kColumns * 200 + 20, TMainForm::kHeaderHeight + rows * 50 + 40);
    Terminal->CompileInputs(TQDElement::AllElements());
    TQDElement::RebuildDisplayList();
    QCoreApplication::processEvents();
    return all;
}

// Every display gets a value that changes its text, as the receive threads would
// store it; then one refresh tick and the painting it causes.
void BM_RefreshTickNumericDisplays(benchmark::State& state) {
    const std::vector<TQDNumericDisp*> all = Fill(int(state.range(0)));
    TPaintCounter counter;
    qApp->installEventFilter(&counter);
    double value = 0;
    long ticks = 0;
    for (auto _ : state) {
        value += 0.37;
        {
            std::lock_guard lock(Terminal->HubLock);
            for (std::size_t i = 0; i < all.size(); ++i)
                all[i]->SetValue(value + double(i));
        }
        form->Hub->InstrumentRefresh();
        // Paints what the tick marked dirty, as the event loop would next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
        ++ticks;
    }
    qApp->removeEventFilter(&counter);
    state.counters["display paints/tick"] = double(counter.Paints) / double(std::max(1L, ticks));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    TSheet::Current()->DeleteElements();
}
BENCHMARK(BM_RefreshTickNumericDisplays)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// UpdateDisplay alone: the text of each display, without painting.
void BM_UpdateDisplayOnly(benchmark::State& state) {
    const std::vector<TQDNumericDisp*> all = Fill(int(state.range(0)));
    double value = 0;
    for (auto _ : state) {
        value += 0.37;
        {
            std::lock_guard lock(Terminal->HubLock);
            for (std::size_t i = 0; i < all.size(); ++i)
                all[i]->SetValue(value + double(i));
        }
        form->Hub->InstrumentRefresh();
    }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    TSheet::Current()->DeleteElements();
}
BENCHMARK(BM_UpdateDisplayOnly)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, [](TMainForm& mainForm) {
        form = &mainForm;
        mainForm.RunPage->CheckBoxCompileState->setChecked(false);
        mainForm.show();
    });
}
