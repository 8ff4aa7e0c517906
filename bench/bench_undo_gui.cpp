// SPDX-License-Identifier: GPL-3.0-or-later
// Undo on a large sheet: 2,000 numeric displays on one sheet in edit mode, all moved at
// once as a drag moves them. Times the look at the project after a gesture (which every
// click pays), and the undo and the redo of the move.
#include "app/uFileHandling.h"
#include "app/uTabBar.h"
#include "instruments/uQDNumericDisp.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"
#include "workspace/uUndo.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include "WindowBench.h"

namespace {

TMainForm* form = nullptr;

void Fill(int count) {
    form->TabBar->Select(piEdit);
    for (int i = 0; i < count; ++i) {
        auto* d = new TQDNumericDisp(TSheet::Current());
        d->move(10 + (i % 40) * 30, 10 + (i / 40) * 30);
    }
    QCoreApplication::processEvents();
    FileHandling()->MarkUnchanged();
}

void Clear() {
    TSheet::Current()->DeleteElements();
    QCoreApplication::processEvents();
    FileHandling()->MarkUnchanged();
    form->TabBar->Select(piRun);
}

// Every instrument moved by (10, 10), as the end of a drag moves them.
void MoveAll() {
    for (TQDElement* e : TSheet::Current()->Elements()) {
        e->move(e->pos() + QPoint(10, 10));
        e->PropertyChanged();
    }
}

void BM_RecordAfterGesture(benchmark::State& state) {
    Fill(int(state.range(0)));
    TUndo& undo = FileHandling()->Undo();
    for (auto _ : state)
        benchmark::DoNotOptimize(undo.Record()); // nothing changed: the cost of looking
    Clear();
}
BENCHMARK(BM_RecordAfterGesture)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_UndoRedoMoveOfAll(benchmark::State& state) {
    const bool timeUndo = state.range(1) == 0;
    Fill(int(state.range(0)));
    TUndo& undo = FileHandling()->Undo();
    MoveAll();
    undo.Record();
    for (auto _ : state) {
        if (!timeUndo) state.PauseTiming();
        undo.Undo();
        if (!timeUndo) state.ResumeTiming();
        if (timeUndo) state.PauseTiming();
        undo.Redo();
        if (timeUndo) state.ResumeTiming();
    }
    Clear();
}
BENCHMARK(BM_UndoRedoMoveOfAll)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->ArgNames({"instruments", "redo"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, [](TMainForm& mainForm) {
        form = &mainForm;
        mainForm.show();
    });
}
