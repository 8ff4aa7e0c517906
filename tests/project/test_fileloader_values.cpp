// SPDX-License-Identifier: GPL-3.0-or-later
// Value texts: what each entry kind writes, and what it accepts on reading.
#include "fileloader_probe.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// what labels the case for SCOPED_TRACE. change edits a default-built probe before it is saved and
// loaded again.
struct TRoundTripCase {
    const char* what;
    std::function<void(TProbe&)> change;
};

} // namespace

using TFileLoaderRoundTrip = TFileLoaderTest;

// Each case changes one part of a default probe, and the probe must survive save and load
// unchanged. On failure, the saved section is printed to show which line went wrong.
TEST_F(TFileLoaderRoundTrip, EveryKindReadsBackWhatItWrote) {
    const TRoundTripCase cases[] = {
        {"defaults", [](TProbe&) {}},
        {"integer extremes",
         [](TProbe& p) {
             p.Count = std::numeric_limits<std::int32_t>::max();
             p.CountMax = 0;
         }},
        {"negative integers", // written with a minus, must read back
         [](TProbe& p) {
             // The most negative int32 is written with a minus sign and must still fit 32 bits on
             // reading.
             p.Count = std::numeric_limits<std::int32_t>::min();
             p.CountMax = -1;
         }},
        {"real small", [](TProbe& p) { p.Ratio = 1e-5; }},
        {"real large", [](TProbe& p) { p.Ratio = -1.5e300; }},
        {"real 15 digits", [](TProbe& p) { p.Ratio = 123456789012345.0; }},
        {"real fraction", [](TProbe& p) { p.Ratio = -0.1; }},
        {"real whole", [](TProbe& p) { p.Ratio = 1e15; }},
        {"bool true", [](TProbe& p) { p.Shown = true; }},
        {"colour all bits", [](TProbe& p) { p.Back = 0xFFFFFFFF; }},
        {"colour zero", [](TProbe& p) { p.Back = 0; }},
        {"colour special", [](TProbe& p) { p.Back = clDefault; }},
        {"negative position",
         [](TProbe& p) {
             p.X = -16;
             // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
             p.Y = -2147483647 - 1;
         }},
        {"empty text", [](TProbe& p) { p.Name.clear(); }},
        {"text with quotes", [](TProbe& p) { p.Name = "say \"hi\" and \""; }},
        {"text starting with a quote", [](TProbe& p) { p.Name = "\"Q"; }},
        {"text with leading blanks and UTF-8", [](TProbe& p) { p.Name = "  Höhe °C ≥ 5"; }},
        {"font all styles",
         [](TProbe& p) {
             p.Font = {"Lucida Console", 13, 0x00ECFFFF, {true, true, true, true}};
         }},
        {"font no style",
         [](TProbe& p) {
             p.Font = {"DejaVu Sans", 9, 0, {}};
         }},
        {"font default", [](TProbe& p) { p.Font = TFontSpec{}; }},
        {"enum last word", [](TProbe& p) { p.Mode = 2; }},
        {"numbered family",
         [](TProbe& p) {
             // Raising Captions to 4 makes all four numbered caption lines get written, so all
             // four come back.
             p.Captions = 4;
             p.Caption = {"a", "b", "c", "d"};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TProbe probe;
        c.change(probe);
        EXPECT_EQ(RoundTrip(probe), probe) << SaveProbe(probe);
    }
}

// Each '\r' and '\n' inside a text is written as one blank, so "\r\n" gives two blanks. The final
// break leaves no blank at the end.
TEST_F(TFileLoaderRoundTrip, LineBreaksInsideATextAreWrittenAsBlanks) {
    TProbe probe;
    probe.Name = "line one\r\nline two\nthree\n";
    const std::string text = SaveProbe(probe);
    EXPECT_NE(text.find("\nname \"line one  line two three\"\n"), std::string::npos) << text;
    // The section stays whole: the keys after the text are still read.
    probe.Mode = 1;
    const TProbe back = RoundTrip(probe);
    EXPECT_EQ(back.Name, "line one  line two three");
    EXPECT_EQ(back.Mode, 1);
}

// Trailing blanks and the tab are lost, and "trailing" is read back. A Mode outside the word list
// is written as a bare "mode" line, which no entry accepts, so the loaded Mode is the default.
TEST_F(TFileLoaderRoundTrip, ValuesTheFormatCannotCarryKeepTheDefault) {
    TProbe probe;
    probe.Name = "trailing  \t";
    probe.Mode = 7; // outside the word list: the line holds the key alone
    const std::string text = SaveProbe(probe);
    EXPECT_NE(text.find("\nmode\n"), std::string::npos) << text;
    const TProbe back = RoundTrip(probe);
    EXPECT_EQ(back.Name, "trailing");
    EXPECT_EQ(back.Mode, TProbe{}.Mode);
}

TEST_F(TFileLoaderRoundTrip, WrittenSectionHasTheFileFormat) {
    TProbe probe;
    probe.Count = -4;
    probe.Ratio = 1.5e20;
    probe.Shown = true;
    probe.Back = MakeColor(0xC0, 0x10, 0x01);
    probe.X = 16;
    probe.Y = 24;
    probe.Name = "ConsoleLog.txt";
    probe.Font = {"Lucida Console", 13, 0x00ECFFFF, {true, false, false, true}};
    probe.Mode = 1;
    // Every entry is written in declaration order, including defaults such as countMax 100 and the
    // two default captions off and on. MakeColor(0xC0, 0x10, 0x01) is written as $000110C0, with
    // the first argument in the lowest byte. Only the set style flags are listed.
    EXPECT_EQ(SaveProbe(probe), "QDPROBE\n"
                                "count -4\n"
                                "countMax 100\n"
                                "ratio 1.5E20\n"
                                "shown true\n"
                                "back $000110C0\n"
                                "position x=16 y=24\n"
                                "name \"ConsoleLog.txt\"\n"
                                "font name=\"Lucida Console\" size=13 color=$00ECFFFF "
                                "style=bold,underline\n"
                                "mode blink\n"
                                "captionQty 2\n"
                                "caption0 \"off\"\n"
                                "caption1 \"on\"\n");
}

TEST_F(TFileLoaderRoundTrip, RealsAreWrittenInGeneralFormWithAPoint) {
    // Reals get up to 15 significant digits and a point, and switch to E notation for small or
    // wide values. 0.0001 stays fixed but 0.00001 becomes 1E-5. 1e15 needs a 16th digit and
    // becomes 1E15. 0.1 + 0.2 rounds to "0.3".
    const std::pair<double, const char*> cases[] = {
        {1.0, "1"},         {0.5, "0.5"},
        {-2.25, "-2.25"},   {0.0001, "0.0001"},
        {0.00001, "1E-5"},  {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},     {123456789012345678.0, "1.23456789012346E17"},
        {0.1 + 0.2, "0.3"}, {-1.5e-300, "-1.5E-300"},
    };
    for (const auto& [value, expected] : cases) {
        TProbe probe;
        probe.Ratio = value;
        EXPECT_NE(SaveProbe(probe).find(std::string("\nratio ") + expected + "\n"),
                  std::string::npos)
            << expected;
    }
}

// ---- reading ------------------------------------------------------------------

namespace {

struct TReadCase {
    const char* line;
    // holds is checked against the loaded probe. It passes when the line was applied as the case
    // expects.
    std::function<bool(const TProbe&)> holds; // checked against the probe after loading
};

// A probe equal to a fresh one means the line was rejected whole and nothing changed.
bool Untouched(const TProbe& p) {
    return p == TProbe{};
}

} // namespace

using TFileLoaderReading = TFileLoaderTest;

TEST_F(TFileLoaderReading, ValueTextsAreAcceptedOrIgnoredByKind) {
    // Integers: a leading plus, a second blank, a fraction, a bare minus or 2147483648 (one past
    // the int32 range) each reject the line. "countMax 5" must not be read as count followed by
    // "Max 5", which is why Count keeps its default 3.
    const TReadCase cases[] = {
        // integers: digits with an optional minus, fitting 32 bits
        {"count 12", [](const TProbe& p) { return p.Count == 12; }},
        {"count 007", [](const TProbe& p) { return p.Count == 7; }},
        {"count -7", [](const TProbe& p) { return p.Count == -7; }},
        {"count +5", Untouched},
        {"count 1 2", Untouched},
        {"count 1.0", Untouched},
        {"count  5", Untouched},
        {"count -", Untouched},
        {"count 2147483648", Untouched},
        {"count ", Untouched},
        {"count", Untouched},
        // a key that begins a longer key does not take its line
        {"countMax 5", [](const TProbe& p) { return p.CountMax == 5 && p.Count == 3; }},
        {"countMaximum 5", Untouched},
        {"Count 5", Untouched},
        // reals: first comma or point is the decimal separator, blanks around ignored
        {"ratio 1,5", [](const TProbe& p) { return p.Ratio == 1.5; }},
        {"ratio 1.5", [](const TProbe& p) { return p.Ratio == 1.5; }},
        {"ratio   -2,5E3  ", [](const TProbe& p) { return p.Ratio == -2500; }},
        {"ratio +4", [](const TProbe& p) { return p.Ratio == 4; }},
        {"ratio .5", [](const TProbe& p) { return p.Ratio == 0.5; }},
        {"ratio 1,5.2", Untouched},
        {"ratio 1,5,2", Untouched},
        {"ratio inf", Untouched},
        {"ratio nan", Untouched},
        {"ratio +-1", Untouched},
        {"ratio 1e999", Untouched},
        {"ratio -1e-999", [](const TProbe& p) { return p.Ratio == 0 && std::signbit(p.Ratio); }},
        {"ratio 0x10", Untouched},
        {"ratio ", Untouched},
        // flags: case matters, only the beginning counts
        {"shown true", [](const TProbe& p) { return p.Shown; }},
        {"shown trueish", [](const TProbe& p) { return p.Shown; }},
        {"shown True", Untouched},
        {"shown yes", Untouched},
        // colours: $hex or decimal, 32 bits
        {"back $00FF", [](const TProbe& p) { return p.Back == 0xFF; }},
        {"back $00ecffff", [](const TProbe& p) { return p.Back == 0x00ECFFFF; }},
        {"back 255", [](const TProbe& p) { return p.Back == 255; }},
        {"back $", Untouched},
        {"back $1FFFFFFFF", Untouched},
        {"back $GG", Untouched},
        {"back $-1", Untouched},
        {"back -1", Untouched},
        {"back clRed", Untouched},
        // x/y pairs
        {"position x=16 y=24", [](const TProbe& p) { return p.X == 16 && p.Y == 24; }},
        {"position x=-5 y=3", [](const TProbe& p) { return p.X == -5 && p.Y == 3; }},
        {"position x=5 y=-3", [](const TProbe& p) { return p.X == 5 && p.Y == -3; }},
        {"position x:7;y:8 and more", [](const TProbe& p) { return p.X == 7 && p.Y == 8; }},
        {"position x=16", Untouched},
        {"position x=16 ", Untouched},
        {"position x=16 y=", Untouched},
        {"position x=16 z=3", Untouched},
        {"position y=3 x=16", Untouched},
        {"position x= y=3", Untouched},
        {"position x=- y=3", Untouched},
        {"position x=--1 y=3", Untouched},
        {"position x=99999999999 y=3", Untouched},
        // texts: between the first and the last character, both quotes
        {"name \"\"", [](const TProbe& p) { return p.Name.empty(); }},
        {"name \"", [](const TProbe& p) { return p.Name.empty(); }},
        {"name \"a\"b\"", [](const TProbe& p) { return p.Name == "a\"b"; }},
        {"name \"  padded \"", [](const TProbe& p) { return p.Name == "  padded "; }},
        {"name  \"x\"", Untouched},
        {"name abc", Untouched},
        {"name \"abc", Untouched},
        {"name \"abc\" ", Untouched},
        // enumerations: the whole text against each word, any letter case
        {"mode BLINK", [](const TProbe& p) { return p.Mode == 1; }},
        {"mode steadyon", [](const TProbe& p) { return p.Mode == 2; }},
        {"mode blinker", Untouched},
        {"mode blink ", Untouched},
        {"mode 1", Untouched},
    };
    // Reals: the first comma or point is the separator, so a second one rejects the line. "1e999"
    // overflows and is rejected, while "-1e-999" is accepted as negative zero. For the flag, only
    // the beginning "true" counts and case matters, so "trueish" still sets Shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        probes_.clear();
        // Colours take $hex or decimal within 32 bits, with no sign. Positions need x then y with
        // any one-character separators, and text after y is ignored. Texts need a quote as both
        // first and last character, so a trailing blank rejects the line. A lone quote serves as
        // both and reads as empty.
        const auto& probes = Load({"QDPROBE", c.line});
        ASSERT_EQ(probes.size(), 1u);
        // Enumerations compare the whole value with each word regardless of case. A longer word, a
        // trailing blank or a digit is rejected.
        EXPECT_TRUE(c.holds(*probes[0]));
    }
}

// Each font part is found anywhere in the line and in any order. Parts that are missing come from
// TFontSpec{}, not from the probe's own font.
TEST_F(TFileLoaderReading, FontPartsAreFoundAnywhereOverTheDefaultFont) {
    const TFontSpec initial = TProbe{}.Font;
    // A malformed part is dropped on its own. "size=12pt" leaves size 0 while color=255 still
    // applies. A negative size, a colour word and an unclosed name are ignored, and unknown style
    // words are skipped.
    const std::pair<const char*, TFontSpec> cases[] = {
        {"font size=12", {"", 12, clDefault, {}}},
        {"font ", TFontSpec{}},
        {"font nothing to see", TFontSpec{}},
        {"font style=italic,bold color=$000000FF name=\"Mono\" size=8",
         {"Mono", 8, 0xFF, {true, true, false, false}}},
        {"font name=\"\" size=12", {"", 12, clDefault, {}}},
        {"font name=\"Open", TFontSpec{}},
        {"font size=-3 color=blue", TFontSpec{}},
        {"font size=12pt color=255", {"", 0, 255, {}}},
        {"font style=underline,strikeout,unknown", {"", 0, clDefault, {false, false, true, true}}},
        {"font name=\"Sans Serif\" size=10", {"Sans Serif", 10, clDefault, {}}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        probes_.clear();
        const auto& probes = Load({"QDPROBE", line});
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0]->Font, expected);
    }
    // A line holding only the key matches no entry: the font stays.
    probes_.clear();
    // A bare "font" line has no blank after the key, so no entry takes it and the probe's initial
    // font stays.
    EXPECT_EQ(Load({"QDPROBE", "font"})[0]->Font, initial);
}
