// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet with a background picture: one full paint of the window in run mode with a
// 1920 x 1080 picture drawn 1280 wide (kept scaled) and stretched to 9000 x 9000
// (scaled piece by piece as painted), and the resident memory afterwards. Also the
// channel table built over 500 instruments.
#include "app/uTabBar.h"
#include "instruments/uQDKinds.h"
#include "workspace/uChannelTable.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"
#include "workspace/uSheetBackground.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

#include "WindowBench.h"

namespace {

// Set by the setup callback in main; both benchmarks drive this window's tab bar and channel table
// through it.
TMainForm* form = nullptr;
// Points at the temporary directory owned by main, so it stays valid for the whole run;
// PictureFile needs it set first.
QTemporaryDir* dir = nullptr;

// VmRSS is reported in kB, so a line "VmRSS:   204800 kB" parses as 204800 and gives 200 MB; with
// no such line it returns 0.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The 1920 x 1080 picture is written only on the first call; later calls, such as the second
// argument set, reuse the same file.
std::string PictureFile() {
    const QString file = dir->filePath(QStringLiteral("background.png"));
    if (!QFile::exists(file)) {
        QImage image(1920, 1080, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        image.save(file);
    }
    return file.toStdString();
}

// Arguments: mode, requested width, requested height.
void BM_RunModePaintWithPicture(benchmark::State& state) {
    TSheetBackground* bck = TSheet::Current()->Background();
    std::int32_t mode = std::int32_t(state.range(0));
    std::int32_t width = std::int32_t(state.range(1));
    std::int32_t height = std::int32_t(state.range(2));
    std::string file = PictureFile();
    bck->SetPicFile(file);
    bck->SetPicMode(mode);
    bck->SetPicWidth(width);
    bck->SetPicHeight(height);
    form->TabBar->Select(piRun);
    QCoreApplication::processEvents();
    // This untimed grab keeps the one-time scaling out of the measured loop, so each timed grab is
    // a repaint only.
    benchmark::DoNotOptimize(form->grab()); // the first paint scales the picture
    for (auto _ : state)
        benchmark::DoNotOptimize(form->grab());
    state.counters["resident MB"] = ResidentMegabytes();
    state.counters["kept scaled"] = bck->KeepsScaledPicture();
    std::string none;
    bck->SetPicFile(none);
}
BENCHMARK(BM_RunModePaintWithPicture)
    ->Args({TSheetBackground::pmFixWidth, 1280, 0})
    ->Args({TSheetBackground::pmStretch, 9000, 9000})
    ->Unit(benchmark::kMillisecond);

// With 500 instruments the sources name channels 0 to 399 plus one of 900 to 906, for example i =
// 403 gives "#3+#904".
void BM_ChannelTableOverInstruments(benchmark::State& state) {
    const int count = int(state.range(0));
    form->TabBar->Select(piEdit);
    for (int i = 0; i < count; ++i) {
        TQDElement* e = TQDElement::CreateKind(ikNumericDisp, TSheet::Current());
        std::string source = "#" + std::to_string(i % 400) + "+#" + std::to_string(i % 7 + 900);
        e->SetSourceText(source);
    }
    for (auto _ : state) {
        form->ChannelTable->ShowTable();
        QCoreApplication::processEvents();
    }
    // The row count comes from the table's input list as the last ShowTable left it.
    state.counters["rows"] = double(form->ChannelTable->InputList().Rows.size());
    // Returning to run mode after deleting the instruments leaves the window in the mode the paint
    // benchmark selects.
    form->ChannelTable->HideTable();
    TSheet::Current()->DeleteElements();
    form->TabBar->Select(piRun);
}
BENCHMARK(BM_ChannelTableOverInstruments)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir temporary;
    dir = &temporary;
    return RunWindowBenchmarks(argc, argv, [](TMainForm& mainForm) {
        form = &mainForm;
        // The fixed size makes every grab paint the same 1280 x 800 area.
        mainForm.resize(1280, 800);
        mainForm.show();
    });
}
