// SPDX-License-Identifier: GPL-3.0-or-later
// Save and load of a project of 2,000 sections of 20 keys each (every entry kind),
// to a real file and in memory. Target: under 50 ms each way.
#include "project/uFileLoader.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Number of element sections in the project, and also the size of the pool of load targets.
constexpr int kSections = 2000;

// One element with a filled field for each entry kind the set declares: strings, coordinate pairs,
// flags, integers, enums, reals, a font and colours.
struct TBenchElement : TFLTarget {
    std::string Denom = "Drehzahl Motor 1", Source = "#12*60", Unit = "1/min";
    std::int32_t Left = 120, Top = 48, Width = 200, Height = 90;
    bool ShowName = true, ShowSource = false, ShowUnit = true, Fixed = false;
    std::int32_t Decimals = 2, FrameWidth = 6, Mode = 1, Orientation = 0;
    double Min = -10.5, Max = 1500, Step = 0.25;
    TFontSpec Font{"Lucida Console", 13, 0x00ECFFFF, {true, false, false, false}};
    TColor Back = 0x00EEEEEE, Frame = 0x00C0C0C0;
};

// A project with one sheet and no settings or interfaces: each section pairs Set with one of
// Elements. Set must be assigned, as TBenchSetup does, before any save.
class TBenchProject : public TFLProject {
public:
    std::vector<TBenchElement> Elements = std::vector<TBenchElement>(kSections);
    TFLSet* Set = nullptr;
    TFLSection GeneralSettings() override { return {}; }
    int InterfaceCount() override { return 0; }
    TFLSection Interface(int) override { return {}; }
    int SheetCount() override { return 1; }
    TFLSection Sheet(int) override { return {}; }
    int ElementCount(int) override { return int(Elements.size()); }
    TFLSection Element(int, int i) override { return {Set, &Elements[std::size_t(i)]}; }
};

// Objects are made once and handed out again, so loading measures the file work.
std::vector<TBenchElement> gTargets(kSections);
// Next pool slot. It is taken modulo kSections, so loading the 2001st section hands out
// gTargets[0] again.
std::size_t gNext = 0;

// Builds the setter that writes a loaded value into the member Field. For example, Put<&E::Unit>()
// yields a lambda that assigns to e.Unit.
template <auto Field> auto Put() {
    return [](TBenchElement& e, const auto& v) { e.*Field = v; };
}

TFLSet& DeclareBenchSet() {
    using E = TBenchElement;
    // Emptied first so that this set is the only one registered.
    TFileLoad::SetRegistry.clear();
    // The factory gives each loaded section its target object from the pool.
    auto& s =
        TFileLoad::DeclareSet<E>("QDNUMERICDISP", [] { return &gTargets[gNext++ % kSections]; });
    s.String("denom", &E::Denom, Put<&E::Denom>());
    s.String("source", &E::Source, Put<&E::Source>());
    s.String("unit", &E::Unit, Put<&E::Unit>());
    // Position and size are each one key that carries two integers.
    s.IntXY("position", &E::Left, Put<&E::Left>(), &E::Top, Put<&E::Top>());
    s.IntXY("size", &E::Width, Put<&E::Width>(), &E::Height, Put<&E::Height>());
    s.Bool("showName", &E::ShowName, Put<&E::ShowName>());
    s.Bool("showSource", &E::ShowSource, Put<&E::ShowSource>());
    s.Bool("showUnit", &E::ShowUnit, Put<&E::ShowUnit>());
    s.Integer("decimal", &E::Decimals, Put<&E::Decimals>());
    s.Bool("fixedDecimal", &E::Fixed, Put<&E::Fixed>());
    s.Enum("mode", {"in", "out", "inOut"}, &E::Mode, Put<&E::Mode>());
    s.Enum("orientation", {"horz", "vert"}, &E::Orientation, Put<&E::Orientation>());
    s.Real("scaleMin", &E::Min, Put<&E::Min>());
    s.Real("scaleMax", &E::Max, Put<&E::Max>());
    s.Real("step", &E::Step, Put<&E::Step>());
    s.Font("font", &E::Font, Put<&E::Font>());
    s.Color("bckGndColor", &E::Back, Put<&E::Back>());
    s.Color("frameColor", &E::Frame, Put<&E::Frame>());
    s.Integer("framewidth", &E::FrameWidth, Put<&E::FrameWidth>());
    s.Integer("decimalMax", &E::Decimals, Put<&E::Decimals>());
    return s;
}

// Built once through Setup(). It declares the set and gives each element its own Left, so the
// sections differ. It makes a temporary directory, points TFileLoad at the file in it and at the
// project, and keeps the saved text for the in-memory load and the byte counts.
struct TBenchSetup {
    TBenchSetup() {
        project.Set = &DeclareBenchSet();
        for (int i = 0; i < kSections; ++i)
            project.Elements[std::size_t(i)].Left = i;
        char pattern[] = "/tmp/quandor-bench-XXXXXX";
        if (::mkdtemp(pattern)) dir = pattern;
        TFileLoad::ProjectFileName = dir + "/bench.qndr";
        TFileLoad::Project = &project;
        text = TFileLoad::SaveText(project);
    }
    // Removes the directory and its file at exit. The error_code overload keeps a failure from
    // throwing.
    ~TBenchSetup() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TBenchProject project;
    std::string dir;
    std::string text;
};

// A function-local static, so the first benchmark to run builds it and program exit destroys it.
TBenchSetup& Setup() {
    static TBenchSetup setup;
    return setup;
}

void BM_SaveFile(benchmark::State& state) {
    Setup();
    for (auto _ : state)
        if (!TFileLoad::SaveFile()) state.SkipWithError("save failed");
    // Counts the length of the in-memory text as the size of each save.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Setup().text.size()));
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State& state) {
    Setup();
    // Writes the file once before timing, so each timed load reads the same file.
    if (!TFileLoad::SaveFile()) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!TFileLoad::LoadFile()) state.SkipWithError("load failed");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Setup().text.size()));
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

void BM_SaveText(benchmark::State& state) {
    auto& setup = Setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(TFileLoad::SaveText(setup.project));
}
BENCHMARK(BM_SaveText)->Unit(benchmark::kMillisecond);

void BM_LoadText(benchmark::State& state) {
    auto& setup = Setup();
    for (auto _ : state)
        TFileLoad::LoadText(setup.text);
}
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
