// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormulaTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using formula_test::Describe;

namespace {

struct LexCase {
    // Each token or channel is written as Describe formats it.
    std::string source;
    bool ok;
    std::string tokens;   // made so far, also after an error
    std::string channels; // found so far
};

void PrintTo(const LexCase& c, std::ostream* os) {
    *os << '"' << c.source << '"';
}

class TLexerCases : public ::testing::TestWithParam<LexCase> {};

// The return value of Tokenise and lexer.Ok must agree. Empty stays false because no case here is
// blank. The tokens and channels made before an error are kept, so partial results are checked
// too.
TEST_P(TLexerCases, TokensChannelsAndOk) {
    const LexCase& c = GetParam();
    TLexer lexer;
    TTokenList tokens;
    TIntList channels;
    EXPECT_EQ(lexer.Tokenise(c.source, tokens, channels), c.ok);
    EXPECT_EQ(lexer.Ok, c.ok);
    EXPECT_FALSE(lexer.Empty);
    EXPECT_EQ(Describe(tokens), c.tokens);
    EXPECT_EQ(Describe(channels), c.channels);
}

// Leading zeros are dropped and channels run from 0 to 999. "#1000" fails but keeps "#3 +" and
// channel 3. A blank between # and its digits fails, as does a number too long for an int.
INSTANTIATE_TEST_SUITE_P(
    Channels, TLexerCases,
    ::testing::Values(LexCase{"#5", true, "#5", "5"}, LexCase{"#5+#5", true, "#5 + #5", "5 5"},
                      LexCase{"#05", true, "#5", "5"}, LexCase{"#007*#0", true, "#7 * #0", "7 0"},
                      LexCase{"#999", true, "#999", "999"}, LexCase{"#3+#1000", false, "#3 +", "3"},
                      LexCase{"#", false, "", ""}, LexCase{"1+#", false, "1 +", ""},
                      LexCase{"#a", false, "", ""}, LexCase{"# 5", false, "", ""},
                      LexCase{"#99999999999", false, "", ""}));

// Either a point or a comma is the decimal mark, and a real is shown with an r prefix, so "2." is
// r2. "1 000" is two integers. A leading minus is its own token. 2147483647 is the largest integer
// accepted. "1e3" keeps the 1 and then fails at e, and ".5" fails.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TLexerCases,
    ::testing::Values(LexCase{"2,5*#1", true, "r2.5 * #1", "1"}, LexCase{"1.5", true, "r1.5", ""},
                      LexCase{"007", true, "7", ""}, LexCase{"1 000", true, "1 0", ""},
                      LexCase{"2147483647", true, "2147483647", ""},
                      LexCase{"2147483648", false, "", ""}, LexCase{"-5", true, "- 5", ""},
                      LexCase{"2.", true, "r2", ""}, LexCase{"3,", true, "r3", ""},
                      LexCase{"1.2.3", false, "", ""}, LexCase{"1,2,3", false, "", ""},
                      LexCase{"1,2.3", false, "", ""}, LexCase{"1e3", false, "1", ""},
                      LexCase{".5", false, "", ""}));

// A slash before a quote escapes it, while a slash before any other character is kept. A double
// quote also closes a string, so "'ab\"" gives 'ab'. In "'abc/'" the final quote is escaped and
// the string stays open.
INSTANTIATE_TEST_SUITE_P(
    StringLiterals, TLexerCases,
    ::testing::Values(LexCase{"'abc'", true, "'abc'", ""}, LexCase{"'it/'s'", true, "'it's'", ""},
                      LexCase{"'say /\"hi/\"'", true, "'say \"hi\"'", ""},
                      LexCase{"'a/b'", true, "'a/b'", ""}, LexCase{"'ab\"", true, "'ab'", ""},
                      LexCase{"''", true, "''", ""}, LexCase{"'a' #2", true, "'a' #2", "2"},
                      LexCase{"'abc", false, "", ""}, LexCase{"'abc/'", false, "", ""}));

// "=" and "==" are separate tokens. Function names are matched in any case and stored in lower
// case. "sinus(1)" yields "sin" and then fails on the letters that follow, and "sin x" fails at
// the x.
INSTANTIATE_TEST_SUITE_P(
    OperatorsAndFunctions, TLexerCases,
    ::testing::Values(LexCase{"#1==#2", true, "#1 == #2", "1 2"},
                      LexCase{"#1=#2", true, "#1 = #2", "1 2"},
                      LexCase{"1/=2/3", true, "1 /= 2 / 3", ""},
                      LexCase{"1<=2<3>=4>5", true, "1 <= 2 < 3 >= 4 > 5", ""},
                      LexCase{"2^3-1", true, "2 ^ 3 - 1", ""},
                      LexCase{"max(#1;#2)", true, "max ( #1 ; #2 )", "1 2"},
                      LexCase{"max(#1,#2)", true, "max ( #1 , #2 )", "1 2"},
                      LexCase{"MAX(#1;#2)", true, "max ( #1 ; #2 )", "1 2"},
                      LexCase{"Max(#1;#2)", true, "max ( #1 ; #2 )", "1 2"},
                      LexCase{"ArcSin(1)+EULE()", true, "arcsin ( 1 ) + eule ( )", ""},
                      LexCase{"pi()", true, "pi ( )", ""}, LexCase{"sinus(1)", false, "sin", ""},
                      LexCase{"sin x", false, "sin", ""}));

// Blanks, tabs and line breaks at either end are skipped, but a line break inside the formula
// ("1\n+2") stops lexing after the 1. A non-ASCII byte after 5 also fails.
INSTANTIATE_TEST_SUITE_P(
    BlanksAndStrayCharacters, TLexerCases,
    ::testing::Values(LexCase{"  #5 \t", true, "#5", "5"}, LexCase{"#5\n", true, "#5", "5"},
                      LexCase{"#5 \r\n\t ", true, "#5", "5"}, LexCase{"1\n+2", false, "1", ""},
                      LexCase{"1 ! 2", false, "1", ""}, LexCase{"#1 & #2", false, "#1", "1"},
                      LexCase{"x", false, "", ""}, LexCase{"5\xC3\xBC", false, "5", ""}));

TEST(TLexer, EmptyOrBlankSourceIsEmptyNotOk) {
    // Control characters below the space count as blanks here, so "\x01\x1f " is empty as well.
    for (const char* source : {"", " ", "\t \t", " \n\r ", "\x01\x1f "}) {
        SCOPED_TRACE(testing::PrintToString(source));
        TLexer lexer;
        TTokenList tokens;
        TIntList channels;
        EXPECT_FALSE(lexer.Tokenise(source, tokens, channels));
        EXPECT_TRUE(lexer.Empty);
        EXPECT_FALSE(lexer.Ok);
        EXPECT_EQ(tokens.Count(), 0);
    }
}

// Empty and Ok are set on every call. Neither keeps its value from the run before.
TEST(TLexer, FlagsAreResetOnEveryRun) {
    TLexer lexer;
    TTokenList tokens;
    TIntList channels;
    lexer.Tokenise("", tokens, channels);
    ASSERT_TRUE(lexer.Empty);
    EXPECT_TRUE(lexer.Tokenise("#1", tokens, channels));
    EXPECT_FALSE(lexer.Empty);
    EXPECT_FALSE(lexer.Tokenise("!", tokens, channels));
    EXPECT_FALSE(lexer.Ok);
}

TEST(TLexer, OperatorTokenCarriesTableImplementation) {
    TLexer lexer;
    TTokenList tokens;
    TIntList channels;
    // "1/2(" would not parse, but the lexer accepts it. The operator token for / takes its Impl
    // from the operator table, while a bracket carries no Impl.
    ASSERT_TRUE(lexer.Tokenise("1/2(", tokens, channels));
    const auto* divide = static_cast<const TOperatorToken*>(tokens[1]);
    EXPECT_EQ(divide->Number, opDivide);
    EXPECT_EQ(divide->Impl, OperatorEntry(opDivide).Impl);
    const auto* bracket = static_cast<const TOperatorToken*>(tokens[3]);
    EXPECT_EQ(bracket->Impl, nullptr);
}

} // namespace
