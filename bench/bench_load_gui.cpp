// SPDX-License-Identifier: GPL-3.0-or-later
// Opening large projects: thousands of numeric displays or relays on one sheet, read from
// a file as File > Open reads it, until the window has shown them. The time per
// instrument must stay the same however many there are.
#include "app/uFileHandling.h"
#include "app/uTabBar.h"
#include "instruments/uQDInOut.h"
#include "instruments/uQDNumericDisp.h"
#include "workspace/uSheet.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

#include "WindowBench.h"

namespace {

TMainForm* form = nullptr;
QTemporaryDir* files = nullptr;

// Counts the instruments painted, to show that what is measured includes their first paint.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<TQDElement*>(watched)) ++Paints;
        return false;
    }
};

template <class Kind> std::string WriteProject(int count) {
    const std::string name =
        files->filePath(QStringLiteral("p%1-%2.qndr").arg(typeid(Kind).name()).arg(count))
            .toStdString();
    TFileHandling& file = *FileHandling();
    file.AskSaveChanges = [] { return TSaveChangesAnswer::Discard; };
    file.New();
    // Made on a hidden sheet, quickly: only the opening is measured.
    TSheet::Current()->hide();
    constexpr int kColumns = 100;
    for (int i = 0; i < count; ++i) {
        auto* e = new Kind(TSheet::Current());
        e->setGeometry((i % kColumns) * 90, (i / kColumns) * 40, 85, 35);
    }
    file.AskSaveFileName = [&] { return QString::fromStdString(name); };
    file.SaveAs();
    QCoreApplication::sendPostedEvents();
    file.New();
    TSheet::Current()->show();
    return name;
}

template <class Kind> void BM_OpenProject(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string name = WriteProject<Kind>(count);
    TFileHandling& file = *FileHandling();
    double readMs = 0, eventsMs = 0, paintMs = 0;
    TPaintCounter painted;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        file.OpenFromCommandLine(name, std::string(QDir::tempPath().toStdString()));
        readMs += double(clock.nsecsElapsed()) / 1e6;
        // Until the window has laid out and shown what was read: the instruments in view are
        // painted here, at the window's update request.
        qApp->installEventFilter(&painted);
        clock.restart();
        QCoreApplication::processEvents();
        eventsMs += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        form->repaint();
        paintMs += double(clock.nsecsElapsed()) / 1e6;
        qApp->removeEventFilter(&painted);
        state.PauseTiming();
        if (int(TSheet::Current()->Elements().size()) < count)
            state.SkipWithError("the project did not load whole");
        QCoreApplication::processEvents();
        file.New();
        state.ResumeTiming();
    }
    state.counters["open ms"] = readMs;
    state.counters["events ms"] = eventsMs;
    state.counters["paint ms"] = paintMs;
    state.counters["painted"] = painted.Paints;
    state.counters["per instrument"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(BM_OpenProject, TQDNumericDisp)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenProject, TQDInOut)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Many sheets: the tab strip and the sheets' own layouts must cost the same per sheet
// however many there are.
void BM_OpenSheets(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string name =
        files->filePath(QStringLiteral("sheets-%1.qndr").arg(count)).toStdString();
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "QDSHEET\nname \"S" + std::to_string(i) + "\"\n";
        QFile out(QString::fromStdString(name));
        out.open(QIODevice::WriteOnly);
        out.write(text.data(), qint64(text.size()));
    }
    TFileHandling& file = *FileHandling();
    file.AskSaveChanges = [] { return TSaveChangesAnswer::Discard; };
    for (auto _ : state) {
        file.OpenFromCommandLine(name, std::string(QDir::tempPath().toStdString()));
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (int(TSheet::List().size()) < count) state.SkipWithError("not every sheet was read");
        file.New();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["per sheet"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenSheets)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    files = &dir;
    return RunWindowBenchmarks(argc, argv, [](TMainForm& mainForm) {
        form = &mainForm;
        mainForm.show();
    });
}
