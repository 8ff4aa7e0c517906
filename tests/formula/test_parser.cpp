// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormulaTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using formula_test::Describe;
using formula_test::TCompiled;

namespace {

struct ParseCase {
    std::string source;
    bool ok;
    std::string postfix; // checked only when ok
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.source << '"';
}

class TParserCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TParserCases, PostfixOrInvalid) {
    const ParseCase& c = GetParam();
    TCompiled f(c.source);
    // Every case must lex, so a failure here comes from the parser alone. The Describe output
    // shows how far the postfix got.
    ASSERT_TRUE(f.LexOk) << "the cases are meant to lex";
    EXPECT_EQ(f.ParseOk, c.ok) << "postfix so far: " << Describe(f.UPN);
    // The parser's Ok flag must match what Parse returned.
    EXPECT_EQ(f.parser.Ok, f.ParseOk);
    if (c.ok) {
        EXPECT_EQ(Describe(f.UPN), c.postfix);
    }
}

// Operators of the same level group to the left, ^ included, so "2^3^2" is "2 3 ^ 2 ^". From
// tightest to loosest: ^, then * and /, then + and -, then all the comparisons at one shared
// level. That is why "#1<#2==1" and "1/=2>=3<=4>5" chain from the left.
INSTANTIATE_TEST_SUITE_P(Precedence, TParserCases,
                         ::testing::Values(ParseCase{"#1+#2*#3", true, "#1 #2 #3 * +"},
                                           ParseCase{"(#1+#2)*#3", true, "#1 #2 + #3 *"},
                                           ParseCase{"1-2-3", true, "1 2 - 3 -"},
                                           ParseCase{"8/4/2", true, "8 4 / 2 /"},
                                           ParseCase{"2^3^2", true, "2 3 ^ 2 ^"},
                                           ParseCase{"#1<#2==1", true, "#1 #2 < 1 =="},
                                           ParseCase{"1-2*3+4", true, "1 2 3 * - 4 +"},
                                           ParseCase{"1+2*3^4*5", true, "1 2 3 4 ^ * 5 * +"},
                                           ParseCase{"1<2+3*4^5+6", true, "1 2 3 4 5 ^ * + 6 + <"},
                                           ParseCase{"1/=2>=3<=4>5", true, "1 2 /= 3 >= 4 <= 5 >"},
                                           ParseCase{"((#1))", true, "#1"},
                                           ParseCase{"2,5*#1", true, "r2.5 #1 *"}));

// A leading minus becomes a multiplication by -1 placed before its operand, which is why "-2^2" is
// (-1*2)^2. It is accepted only at the start of the formula or right after an opening bracket or a
// semicolon. After an operator, doubled, or as a leading plus, it fails.
INSTANTIATE_TEST_SUITE_P(LeadingMinus, TParserCases,
                         ::testing::Values(ParseCase{"-(#1+1)", true, "-1 #1 1 + *"},
                                           ParseCase{"-2^2", true, "-1 2 * 2 ^"},
                                           ParseCase{"-#1+3", true, "-1 #1 * 3 +"},
                                           ParseCase{"2*(-3)", true, "2 -1 3 * *"},
                                           ParseCase{"max(-1;-#2)", true, "-1 1 * -1 #2 * max(2)"},
                                           ParseCase{"-(-(-1))", true, "-1 -1 -1 1 * * *"},
                                           ParseCase{"2*-3", false, ""},
                                           ParseCase{"1+-1", false, ""},
                                           ParseCase{"--1", false, ""}, ParseCase{"-", false, ""},
                                           ParseCase{"+1", false, ""}));

// A function token shows its argument count in brackets. max and min take one or more arguments,
// if takes two or three, nroot takes exactly two, and sin and pi have fixed counts. "max(#1,#2)"
// fails because a comma that is not between digits does not separate arguments.
INSTANTIATE_TEST_SUITE_P(
    Functions, TParserCases,
    ::testing::Values(
        ParseCase{"max(1;2;3)", true, "1 2 3 max(3)"}, ParseCase{"min(#1)", true, "#1 min(1)"},
        ParseCase{"max()", false, ""}, ParseCase{"if(#1;10)", true, "#1 10 if(2)"},
        ParseCase{"if(#1;10;20)", true, "#1 10 20 if(3)"}, ParseCase{"if(#1)", false, ""},
        ParseCase{"if(#1;1;2;3)", false, ""}, ParseCase{"nroot(3;8)", true, "3 8 nroot(2)"},
        ParseCase{"nroot(3)", false, ""}, ParseCase{"sin(1;2)", false, ""},
        ParseCase{"pi()", true, "pi(0)"}, ParseCase{"pi", false, ""}, ParseCase{"pi(1)", false, ""},
        ParseCase{"sin 1", false, ""}, ParseCase{"max(1 2)", false, ""},
        ParseCase{"max(1;)", false, ""}, ParseCase{"max(;1)", false, ""},
        ParseCase{"max(#1,#2)", false, ""},
        // A comma between digits is a decimal point, so this is max(1.2).
        ParseCase{"max(1,2)", true, "r1.2 max(1)"}, ParseCase{"max(1,5;2)", true, "r1.5 2 max(2)"},
        ParseCase{"sin(cos(#1)+1)*2", true, "#1 cos(1) 1 + sin(1) 2 *"},
        ParseCase{"sin(1)cos(1)", false, ""}));

// Parsing ends at an unmatched closing bracket or a top-level semicolon, and whatever follows,
// even a string, is ignored. Unclosed brackets, empty brackets and a leading ")" or ";" fail.
INSTANTIATE_TEST_SUITE_P(
    EndsAndBrackets, TParserCases,
    ::testing::Values(ParseCase{"#5)", true, "#5"}, ParseCase{"5;7", true, "5"},
                      ParseCase{"5)+'junk'", true, "5"}, ParseCase{"(#5", false, ""},
                      ParseCase{"(1+(2)", false, ""}, ParseCase{"(sin(1)", false, ""},
                      ParseCase{"()", false, ""}, ParseCase{")", false, ""},
                      ParseCase{";", false, ""}));

// A single "=" is not a comparison. Strings lex but are never accepted as operands. Two operands
// in a row fail.
INSTANTIATE_TEST_SUITE_P(
    MisplacedTokens, TParserCases,
    ::testing::Values(ParseCase{"#1=2", false, ""}, ParseCase{"#1,2", false, ""},
                      ParseCase{"#1 #2", false, ""}, ParseCase{"3(4)", false, ""},
                      ParseCase{"1+", false, ""}, ParseCase{"1+*2", false, ""},
                      ParseCase{"'abc'", false, ""}, ParseCase{"1+'a'", false, ""},
                      ParseCase{"#1 'a'", false, ""}));

TEST(TParser, EmptyTokenListIsInvalid) {
    TParser parser;
    TTokenList tokens;
    TUPNList upn;
    // An empty token list fails and adds nothing to the program.
    EXPECT_FALSE(parser.Parse(tokens, upn));
    EXPECT_EQ(upn.Count(), 0);
}

// The -1 of a leading minus joins the token list, so it lives as long as the tokens
// and the program points only into that list.
TEST(TParser, LeadingMinusInsertsOwnedToken) {
    TCompiled f("-#1*2");
    ASSERT_TRUE(f.Ok());
    // The inserted -1 and * appear in Tokens before #1. Each UPN entry is then compared by address
    // against the entries of Tokens.
    EXPECT_EQ(Describe(f.Tokens), "-1 * #1 * 2");
    for (const TToken* t : f.UPN) {
        bool owned = false;
        for (int i = 0; i < f.Tokens.Count(); ++i)
            owned = owned || f.Tokens[i] == t;
        EXPECT_TRUE(owned);
    }
}

TEST(TParser, ReparsingTheSameTokensGivesTheSameProgram) {
    TCompiled f("-(#1+2)");
    ASSERT_TRUE(f.Ok());
    TParser again;
    TUPNList upn;
    // Tokens already holds the -1 inserted by the first parse. The same postfix on a second parse
    // shows that no further -1 was added.
    ASSERT_TRUE(again.Parse(f.Tokens, upn));
    EXPECT_EQ(Describe(upn), Describe(f.UPN));
}

TEST(TParser, NestingIsLimitedNotFatal) {
    // Wraps "1" in depth copies of open and depth copies of close.
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += open;
        s += "1";
        for (int i = 0; i < depth; ++i)
            s += close;
        return s;
    };
    // 120 levels of brackets, function calls or leading minuses compile. Depths of 50000 or 100000
    // must fail rather than crash.
    EXPECT_TRUE(TCompiled(nested(120, "(", ")")).Ok());
    EXPECT_TRUE(TCompiled(nested(120, "abs(", ")")).Ok());
    EXPECT_TRUE(TCompiled(nested(120, "-(", ")")).Ok());
    EXPECT_FALSE(TCompiled(nested(100000, "(", ")")).Ok());
    EXPECT_FALSE(TCompiled(nested(50000, "sin(", ")")).Ok());
    EXPECT_FALSE(TCompiled(nested(50000, "-(", ")")).Ok());
}

} // namespace
