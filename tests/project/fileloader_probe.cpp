// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileloader_probe.h"

// Clearing the registry makes each test declare its sets afresh, and Project points the loader at
// this fixture's fake project.
void TFileLoaderTest::SetUp() {
    TFileLoad::SetRegistry.clear();
    TFileLoad::Project = &project_;

    // Declares one tagged section kind whose factory records the section name in loadOrder_ and
    // keeps the new object in tagged_, so tests can check which sections were read and in what
    // order; slot receives the set.
    auto tagged = [this](std::string_view name, TFLSetOf<TTagged>*& slot) {
        auto& set = TFileLoad::DeclareSet<TTagged>(name, [this, name = std::string(name)] {
            loadOrder_.push_back(name);
            tagged_.push_back(std::make_unique<TTagged>());
            return tagged_.back().get();
        });
        set.String("tag", &TTagged::Tag, [](TTagged& t, const std::string& v) { t.Tag = v; });
        slot = &set;
    };
    tagged("QDSHEET", sheetSet_);
    tagged("QDGENERAL", generalSet_);
    tagged("QDPORT", portSet_);

    // QDPROBE binds one entry of each kind, mixing member pointers, const getters with reference
    // or value arguments, and lambdas as accessors.
    auto& set = TFileLoad::DeclareSet<TProbe>("QDPROBE", [this] {
        loadOrder_.push_back("QDPROBE");
        probes_.push_back(std::make_unique<TProbe>());
        return probes_.back().get();
    });
    set.Integer("count", &TProbe::GetCount, &TProbe::SetCount);
    set.Integer("countMax", &TProbe::GetCountMax, &TProbe::SetCountMax);
    set.Real("ratio", &TProbe::Ratio, [](TProbe& p, double v) { p.Ratio = v; });
    set.Bool(
        "shown", [](TProbe& p, bool& v) { v = p.Shown; }, [](TProbe& p, bool v) { p.Shown = v; });
    set.Color("back", &TProbe::Back, [](TProbe& p, TColor v) { p.Back = v; });
    set.IntXY(
        "position", &TProbe::X, [](TProbe& p, std::int32_t v) { p.X = v; }, &TProbe::Y,
        [](TProbe& p, std::int32_t v) { p.Y = v; });
    set.String("name", &TProbe::GetName, &TProbe::SetName);
    set.Font("font", &TProbe::Font, [](TProbe& p, const TFontSpec& f) { p.Font = f; });
    // Enum names are given in value order, so "blink" reads as Mode 1.
    modeEntry_ = &set.Enum("mode", {"off", "blink", "steadyOn"}, &TProbe::Mode,
                           [](TProbe& p, std::int32_t v) { p.Mode = v; });
    set.Integer("captionQty", &TProbe::GetCaptions, &TProbe::SetCaptions);
    // A numbered family: each entry's accessors are bound to its number, and the count
    // decides which of them are written for a probe.
    for (int i = 0; i < 4; ++i) {
        const auto n = std::size_t(i);
        auto& e = set.String(
            "caption" + std::to_string(i), [n](TProbe& p, std::string& v) { v = p.Caption[n]; },
            [n](TProbe& p, const std::string& v) { p.Caption[n] = v; });
        // caption0 is always used, captionN only while N < Captions: with Captions 2, caption0 and
        // caption1 are written and caption2 and caption3 are not.
        if (i > 0) e.Used = [i](TFLTarget& t) { return i < static_cast<TProbe&>(t).Captions; };
    }
    probeSet_ = &set;

    // The sheet set and the general settings object tagged "settings" let the fake project be
    // saved and loaded as a whole.
    project_.SheetSet = sheetSet_;
    project_.Settings = {generalSet_, &settings_};
}

void TFileLoaderTest::TearDown() {
    TFileLoad::SetRegistry.clear();
    TFileLoad::Project = nullptr;
}

// Each line gets an LF, so the text always ends with one; probes_ is not cleared here, so it also
// holds probes from earlier loads.
const std::vector<std::unique_ptr<TProbe>>&
TFileLoaderTest::Load(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    TFileLoad::LoadText(text);
    return probes_;
}

// Uses a fresh project with the probe as its general settings and no sheets or ports, so only this
// probe's entries are written.
std::string TFileLoaderTest::SaveProbe(TProbe& probe) {
    TFakeProject single;
    single.Settings = {probeSet_, &probe};
    return TFileLoad::SaveText(single);
}

// probes_ is cleared before loading so that exactly one probe should be created; if none is, the
// expectation fails and a default TProbe is returned.
TProbe TFileLoaderTest::RoundTrip(TProbe& probe) {
    const std::string text = SaveProbe(probe);
    probes_.clear();
    TFileLoad::LoadText(text);
    EXPECT_EQ(probes_.size(), 1u) << text;
    return probes_.empty() ? TProbe{} : *probes_.front();
}
