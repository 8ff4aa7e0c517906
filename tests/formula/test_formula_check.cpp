// SPDX-License-Identifier: GPL-3.0-or-later
// Why a formula does not compile, and where: the fault and the characters before it.
#include "formula/uFormulaCheck.h"

#include <gtest/gtest.h>

TEST(FormulaCheck, NamesTheFirstFaultAndItsPlace) {
    using F = TFormulaFault;
    const struct {
        const char* source;
        F fault;
        int position;
    } cases[] = {
        {"#1+2", F::None, 0},
        {"sin(#1)*2", F::None, 0},
        {"   ", F::Empty, 0},
        {"(#1+2", F::BracketExpected, 5},    // after the last character
        {"(#1+2   ", F::BracketExpected, 5}, // trailing blanks do not count
        {"max(#1;2", F::BracketExpected, 8}, // a function's bracket too
        {"#1+", F::Incomplete, 3},
        {"#1 2", F::OperatorExpected, 3}, // at the "2"
        {"#1+*2", F::OperandExpected, 3}, // at the "*"
        {"#1+x", F::UnknownName, 3},
        {"1.2.3+1", F::BadNumber, 0},
        {"#1000", F::BadChannel, 0},
        {"#1+#", F::BadChannel, 3},
        {"'offen", F::OpenString, 0},
        {"sin(1;2)", F::ArgumentCount, 0},
        {"äö+x", F::UnknownName, 0}, // characters, not bytes
        {"#1+ä", F::UnknownName, 3},
    };
    for (const auto& c : cases) {
        const TFormulaProblem p = CheckFormula(c.source);
        EXPECT_EQ(p.Fault, c.fault) << c.source;
        EXPECT_EQ(p.Position, c.position) << c.source;
        EXPECT_EQ(p.Ok(), c.fault == F::None) << c.source;
    }
    // Nesting beyond what the parser takes.
    const std::string deep = std::string(300, '(') + "1" + std::string(300, ')');
    EXPECT_EQ(CheckFormula(deep).Fault, F::TooDeep);
}
