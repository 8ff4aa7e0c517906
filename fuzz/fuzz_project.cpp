// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a project file, read into a few declared sets. Besides crashes and
// hangs it checks that what was read writes out stably: saving, reading the saved text
// and saving again gives the same text.
#include "project/uFileLoader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct TFuzzObject : TFLTarget {
    std::int32_t Count = 0;
    double Ratio = 0;
    bool Flag = false;
    TColor Color = 0;
    std::int32_t X = 0, Y = 0;
    std::string Text;
    TFontSpec Font;
    std::int32_t Mode = 0;
    std::int32_t Captions = 1;
    std::array<std::string, 4> Caption;
};

template <auto Field> auto Put() {
    return [](TFuzzObject& o, const auto& v) { o.*Field = v; };
}

// Each set hands out the same few objects again, so memory stays bounded whatever the
// number of sections.
std::array<TFuzzObject, 3> gObjects;
void DeclareSet(const char* name, TFuzzObject& target) {
    using O = TFuzzObject;
    auto& s = TFileLoad::DeclareSet<O>(name, [&target] { return &target; });
    s.Integer("count", &O::Count, Put<&O::Count>());
    s.Real("ratio", &O::Ratio, Put<&O::Ratio>());
    s.Bool("flag", &O::Flag, Put<&O::Flag>());
    s.Color("color", &O::Color, Put<&O::Color>());
    s.IntXY("position", &O::X, Put<&O::X>(), &O::Y, Put<&O::Y>());
    s.String("text", &O::Text, Put<&O::Text>());
    s.Font("font", &O::Font, Put<&O::Font>());
    s.Enum("mode", {"in", "out", "inOut"}, &O::Mode, Put<&O::Mode>());
    s.Integer(
        "captionQty", [](O& o, std::int32_t& v) { v = o.Captions; },
        [](O& o, std::int32_t v) { o.Captions = v < 1   ? 1
                                                : v > 4 ? 4
                                                        : v; });
    // A numbered family: accessors bound to the number, written up to the count.
    for (int i = 0; i < 4; ++i) {
        const auto n = std::size_t(i);
        auto& e = s.String(
            "caption" + std::to_string(i), [n](O& o, std::string& v) { v = o.Caption[n]; },
            [n](O& o, const std::string& v) { o.Caption[n] = v; });
        if (i > 0) e.Used = [i](TFLTarget& t) { return i < static_cast<O&>(t).Captions; };
    }
}

class TFuzzProject : public TFLProject {
public:
    TFLSection GeneralSettings() override {
        return {TFileLoad::SetRegistry[0].get(), &gObjects[0]};
    }
    int InterfaceCount() override { return 1; }
    TFLSection Interface(int) override { return {TFileLoad::SetRegistry[1].get(), &gObjects[1]}; }
    int SheetCount() override { return 1; }
    TFLSection Sheet(int) override { return {}; }
    int ElementCount(int) override { return 1; }
    TFLSection Element(int, int) override {
        return {TFileLoad::SetRegistry[2].get(), &gObjects[2]};
    }
};

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    DeclareSet("QDGENERAL", gObjects[0]);
    DeclareSet("QDCOMPORT", gObjects[1]);
    DeclareSet("QDNUMERICDISP", gObjects[2]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup();
    gObjects = {};
    TFileLoad::LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (TFileLoad::ProjectLoading) std::abort();

    TFuzzProject project;
    const std::string first = TFileLoad::SaveText(project);
    gObjects = {};
    TFileLoad::LoadText(first);
    const std::string second = TFileLoad::SaveText(project);
    if (first != second) std::abort();
    return 0;
}
