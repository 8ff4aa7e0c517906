// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormulaTestSupport.h"

#include "formula/uCompiledElement.h"

#include <gtest/gtest.h>

#include <string>

using formula_test::Describe;
using formula_test::TArrayChannels;

namespace {

// A minimal concrete element that keeps whatever SetValue and SetText receive in public fields, so
// the compile and evaluate steps can be tested without any display behind them.
class TTestElement : public TCompiledElement {
public:
    void SetValue(double value) override { Value = value; }
    void SetText(const std::string& text) override { Text = text; }
    double Value = 0.0;
    std::string Text;
};

// Each reference is listed in Channels, so "#3*2+#3" gives "3 3" and not "3". With channel 3 at 4,
// the program gives 4*2+4 = 12.
TEST(TCompiledElement, CompileAndEvaluate) {
    TTestElement e;
    e.SetSource("#3*2+#3");
    ASSERT_TRUE(e.TokeniseSource());
    EXPECT_EQ(Describe(e.Channels), "3 3");
    ASSERT_TRUE(e.ParseTokens());
    TArrayChannels store;
    store.Values[3] = 4;
    EXPECT_EQ(e.Evaluate(TInterpreter(store)), 12.0);
}

// Recompiling must not keep channels or tokens of the previous source, and UPN must
// never point at destroyed tokens.
TEST(TCompiledElement, RecompileStartsFromScratch) {
    TTestElement e;
    e.SetSource("-#1");
    ASSERT_TRUE(e.TokeniseSource());
    ASSERT_TRUE(e.ParseTokens());
    // OutChannel and InputIsExpression are set by hand so that the next SetSource and
    // TokeniseSource can be seen to reset them to 0 and false.
    e.OutChannel = 12;
    e.InputIsExpression = true;

    e.SetSource("#2");
    ASSERT_TRUE(e.TokeniseSource());
    EXPECT_EQ(Describe(e.Tokens), "#2");
    EXPECT_EQ(Describe(e.Channels), "2");
    // Only TokeniseSource has run for the new source, and ParseTokens builds the program, so a UPN
    // left over from "-#1" would still show here.
    EXPECT_EQ(e.UPN.Count(), 0);
    EXPECT_EQ(e.OutChannel, 0);
    EXPECT_FALSE(e.InputIsExpression);
    EXPECT_TRUE(e.IsSingleChannelReference());
}

// Each row gives the source, the lexer result, InputEmpty, the parser result and
// IsSingleChannelReference. The parse columns are checked only when lexing succeeds. "(#7)" parses
// but is not a single reference, "#7#8" lexes but does not parse, and "#1000" already fails in the
// lexer.
TEST(TCompiledElement, FlagsFollowLexerAndParser) {
    struct Case {
        const char* source;
        bool lexOk, empty, parseOk, singleChannel;
    };
    for (const Case& c :
         {Case{"", false, true, false, false}, Case{"   ", false, true, false, false},
          Case{"#7", true, false, true, true}, Case{"#7 ", true, false, true, true},
          Case{"(#7)", true, false, true, false}, Case{"#3+1", true, false, true, false},
          Case{"5", true, false, true, false}, Case{"#7#8", true, false, false, false},
          Case{"#1000", false, false, false, false}}) {
        SCOPED_TRACE(c.source);
        TTestElement e;
        e.SetSource(c.source);
        EXPECT_EQ(e.TokeniseSource(), c.lexOk);
        EXPECT_EQ(e.InputEmpty, c.empty);
        if (c.lexOk) {
            EXPECT_EQ(e.IsSingleChannelReference(), c.singleChannel);
            EXPECT_EQ(e.ParseTokens(), c.parseOk);
            EXPECT_EQ(e.InputOk, c.parseOk);
        }
    }
}

TEST(TCompiledElement, SourceIsLimitedWithoutSplittingACharacter) {
    TTestElement e;
    e.SetSource(std::string(300, '1'));
    // 300 one-byte characters are cut to the 255-byte limit.
    EXPECT_EQ(e.Source.size(), 255u);

    // "ü" is two bytes; the 128th starts at byte 254 and would be cut in half.
    std::string umlauts;
    for (int i = 0; i < 130; ++i)
        umlauts += "\xC3\xBC";
    e.SetSource(umlauts);
    // 127 whole two-byte characters make 254 bytes, one below the limit.
    EXPECT_EQ(e.Source.size(), 254u);

    // A short source that follows a cut one is kept whole.
    e.SetSource("#1");
    EXPECT_EQ(e.Source, "#1");
}

} // namespace
