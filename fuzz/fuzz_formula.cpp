// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary source texts through lexer, parser and interpreter.
#include "formula/uInterpreter.h"
#include "formula/uLexer.h"
#include "formula/uParser.h"
#include "formula/uSheetSwitch.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

// Awkward values on purpose: NaN, infinities, zero, negatives, huge numbers.
class TFuzzChannels : public TChannelValues {
public:
    // Traps on any channel outside 0 to 999, the same range the entry point checks the lexer's
    // channel list against, so an interpreter that asks for another channel shows up as a crash.
    double ChannelValue(int channel) const override {
        if (channel < 0 || channel > 999) __builtin_trap();
        // Sixteen values, one per index: index 9 is subnormal, 10 is NaN, 11 and 12 are the two
        // infinities, and 13 lies just past the 32-bit signed range.
        static constexpr double kValues[] = {0.0,
                                             -0.0,
                                             1.0,
                                             -1.0,
                                             0.5,
                                             2.0,
                                             1e300,
                                             -1e300,
                                             3.0,
                                             1e-310,
                                             std::numeric_limits<double>::quiet_NaN(),
                                             std::numeric_limits<double>::infinity(),
                                             -std::numeric_limits<double>::infinity(),
                                             2147483648.0,
                                             7.0,
                                             0.000001};
        // The channel is already known to be non-negative here, so the unsigned modulo picks an
        // index: channel 27 gives 27 % 16 = 11, infinity.
        return kValues[static_cast<unsigned>(channel) % (sizeof kValues / sizeof kValues[0])];
    }
};

class TFuzzSheets : public TSheetSwitch {
public:
    int SheetCount() const override { return 4; }
    int VisibleSheet() const override { return visible; }
    // Traps on a sheet number outside 1 to 4, the range SheetCount reports, so a formula that
    // switches to sheet 0 or 5 counts as a crash.
    void ShowSheet(int number) override {
        if (number < 1 || number > 4) __builtin_trap();
        visible = number;
    }
    int visible = 1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the visible sheet a formula chose carries over into the next input; the switch is
    // set again each run with the same object.
    static TFuzzSheets sheets;
    SetSheetSwitch(&sheets);
    static const TFuzzChannels store;
    // The bytes are viewed, not copied; embedded zero bytes stay part of the text.
    const std::string_view source(reinterpret_cast<const char*>(data), size);

    TTokenList tokens;
    TIntList channels;
    TUPNList upn;
    TLexer lexer;
    // Fills tokens and, separately, every channel number the text names.
    lexer.Tokenise(source, tokens, channels);
    for (int c : channels)
        if (c < 0 || c > 999) __builtin_trap();
    TParser parser;
    parser.Parse(tokens, upn);
    // Partial token lists and programs are never used by the program, but must be
    // harmless too.
    double result = TInterpreter(store).Interpret(upn);
    (void)result;
    // Zero tells the fuzzing engine to go on; a failure shows only as a trap.
    return 0;
}
