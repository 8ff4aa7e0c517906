// SPDX-License-Identifier: GPL-3.0-or-later
// One 10 ms turn of the run loop for the console and the terminal pages under load: what
// the receive threads handed over in that turn is moved into the models, the views are
// brought in step and painted. A device writing 10,000 console lines a second hands over
// 100 lines a turn; a port delivering 100,000 bytes a second hands over 1,000 bytes.
#include "app/uConsolePage.h"
#include "app/uTermBox.h"
#include "app/uTermPage.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

#include "WindowBench.h"

namespace {

TMainForm* form = nullptr;

void BM_ConsoleTurn(benchmark::State& state) {
    const int lines = int(state.range(0));
    form->TabBar->Select(piConsole);
    TConsolePage* page = form->ConsolePage;
    page->SetActive(true);
    QApplication::processEvents();
    std::vector<std::string> texts;
    for (int i = 0; i < lines; ++i)
        texts.push_back("SMesswert " + std::to_string(i) + " = 12.345 V\\n");
    for (auto _ : state) {
        for (const std::string& text : texts)
            page->Console.Put(text);
        page->Flush();
        page->ConsoleView()->viewport()->repaint();
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(state.iterations()) * lines, benchmark::Counter::kIsRate);
    page->SetActive(false);
}
BENCHMARK(BM_ConsoleTurn)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_TerminalTurn(benchmark::State& state) {
    const int bytes = int(state.range(0));
    form->TabBar->Select(piTerminal);
    TTermPage* page = form->TermPage;
    QApplication::processEvents();
    // Commands of eight bytes, each also framed and listed.
    const std::string stream = "#5F1.25;";
    for (auto _ : state) {
        for (int i = 0; i < bytes; ++i) {
            page->Monitor.AddRawChar(std::uint8_t(stream[std::size_t(i) % stream.size()]));
            if (i % 8 == 7) page->Monitor.AddCommand("'#5F1.25;'", i % 16 == 15);
        }
        page->Flush();
        page->TermBox->Area()->repaint();
        page->CommandList->viewport()->repaint();
    }
    state.counters["bytes/s"] =
        benchmark::Counter(double(state.iterations()) * bytes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TerminalTurn)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, [](TMainForm& mainForm) {
        form = &mainForm;
        mainForm.resize(954, 600);
        mainForm.show();
    });
}
