// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormulaTestSupport.h"

#include "formula/uSheetSwitch.h"
#include "formula/uUPNStack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <thread>

using formula_test::TArrayChannels;
using formula_test::TCompiled;

namespace {

// Used both as expected results and as channel inputs. EvalCase gives a NaN expectation its own
// check.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;

struct EvalCase {
    std::string source;
    double expected; // NaN means the result must be NaN
    // Maps a channel number to the value written into the store before evaluating.
    std::map<int, double> channels = {};
};

// Lets gtest name each parameter by its source text in failure messages.
void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << '"' << c.source << '"';
}

class TInterpreterCases : public ::testing::TestWithParam<EvalCase> {};

// NaN expectations need isnan because NaN never equals itself. Infinite ones are compared exactly,
// sign included. Other values get a relative tolerance of 1e-12 times max(1, |expected|), so an
// expected 1024 allows about 1.02e-9.
TEST_P(TInterpreterCases, Value) {
    const EvalCase& c = GetParam();
    TArrayChannels store;
    for (const auto& [channel, value] : c.channels)
        store.Values[channel] = value;
    TCompiled f(c.source);
    ASSERT_TRUE(f.Ok());
    const double result = TInterpreter(store).Interpret(f.UPN);
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(result)) << result;
    else if (std::isinf(c.expected))
        EXPECT_EQ(result, c.expected);
    else
        EXPECT_NEAR(result, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)));
}

// Division by zero gives NaN, not infinity, and the NaN passes through the operators that follow.
// "2,5" reads the comma as a decimal point. 1.7e308*10 overflows to +inf, and inf-inf and -inf*0
// give NaN.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, TInterpreterCases,
    ::testing::Values(EvalCase{"7/2", 3.5}, EvalCase{"7/0", kNaN}, EvalCase{"(7/0)+1", kNaN},
                      EvalCase{"0/0", kNaN}, EvalCase{"#1/#2", kNaN, {{1, kInf}, {2, -0.0}}},
                      EvalCase{"1-2-3", -4}, EvalCase{"8/4/2", 1},
                      EvalCase{"#1+#2*#3", 7, {{1, 1}, {2, 2}, {3, 3}}},
                      EvalCase{"-#1+3", -2, {{1, 5}}}, EvalCase{"-(#1+1)", -6, {{1, 5}}},
                      EvalCase{"2,5*2", 5}, EvalCase{"#1*2+1", 2.0, {{1, 0.5}}},
                      EvalCase{"#1+1", kInf, {{1, kInf}}}, EvalCase{"#1-#1", kNaN, {{1, kInf}}},
                      EvalCase{"#1*0", kNaN, {{1, -kInf}}}, EvalCase{"#1*10", kInf, {{1, 1.7e308}}},
                      EvalCase{"#1+1", kNaN, {{1, kNaN}}}));

// "-8^2" is 64 because the leading minus binds to the base. "2^3^2" is (2^3)^2 = 64 because ^
// groups to the left. A negative base with a fractional exponent gives NaN, and 2^-inf is 0.
INSTANTIATE_TEST_SUITE_P(
    Power, TInterpreterCases,
    ::testing::Values(EvalCase{"2^10", 1024}, EvalCase{"2^0,5", std::sqrt(2.0)}, EvalCase{"5^0", 1},
                      EvalCase{"0^0", 1}, EvalCase{"(-8)^(1/3)", kNaN}, EvalCase{"(-2)^3", -8},
                      EvalCase{"-8^2", 64}, EvalCase{"-2^2", 4}, EvalCase{"2^3^2", 64},
                      EvalCase{"2^(-1)", 0.5}, EvalCase{"10^400", kInf},
                      EvalCase{"(0-10)^401", -kInf}, EvalCase{"#1^0,5", kNaN, {{1, -kInf}}},
                      EvalCase{"2^#1", kInf, {{1, kInf}}}, EvalCase{"2^#1", 0, {{1, -kInf}}}));

// Comparisons yield 1 or 0. With a NaN operand every comparison gives 0 except /=, which gives 1.
// Two infinite channels compare equal, but 1/0 is NaN here, so (1/0)==(1/0) is 0. "1<2==1" is
// (1<2)==1.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, TInterpreterCases,
    ::testing::Values(EvalCase{"1<2", 1}, EvalCase{"2<1", 0}, EvalCase{"2==2,0", 1},
                      EvalCase{"2/=2", 0}, EvalCase{"1<=1", 1}, EvalCase{"1>=2", 0},
                      EvalCase{"3>2", 1}, EvalCase{"(1/0)==(1/0)", 0}, EvalCase{"(1/0)/=(1/0)", 1},
                      EvalCase{"#1<1", 0, {{1, kNaN}}}, EvalCase{"#1<=1", 0, {{1, kNaN}}},
                      EvalCase{"#1>1", 0, {{1, kNaN}}}, EvalCase{"1>=#1", 0, {{1, kNaN}}},
                      EvalCase{"#1==#1", 0, {{1, kNaN}}}, EvalCase{"#1/=#1", 1, {{1, kNaN}}},
                      EvalCase{"#1==#2", 1, {{1, kInf}, {2, kInf}}}, EvalCase{"1<2==1", 1}));

// The condition counts as true only above 0.000001: 0.000001 itself takes the else branch, while
// 0.0000011 takes the then branch. NaN and -inf are false and +inf is true. The two-argument form
// gives 0 when false.
INSTANTIATE_TEST_SUITE_P(
    Conditions, TInterpreterCases,
    ::testing::Values(
        EvalCase{"if(#1;5;6)", 5, {{1, 1}}}, EvalCase{"if(#1;5;6)", 6, {{1, 0}}},
        EvalCase{"if(#1;5;6)", 6, {{1, -1}}}, EvalCase{"if(#1;5;6)", 6, {{1, 0.0000001}}},
        EvalCase{"if(#1;5;6)", 6, {{1, 0.000001}}}, EvalCase{"if(#1;5;6)", 5, {{1, 0.0000011}}},
        EvalCase{"if(#1;5;6)", 6, {{1, kNaN}}}, EvalCase{"if(#1;5;6)", 5, {{1, kInf}}},
        EvalCase{"if(#1;5;6)", 6, {{1, -kInf}}}, EvalCase{"if(#1;5)", 0, {{1, 0}}},
        EvalCase{"if(#1;5)", 5, {{1, 2}}},
        EvalCase{"if(#1>5;#2;#3)", 20, {{1, 6}, {2, 20}, {3, 30}}},
        EvalCase{"if(#1>5;#2;#3)", 30, {{1, 5}, {2, 20}, {3, 30}}}));

// A NaN that is not the last argument is passed over, as in max(2;#1;1) = 2. A NaN in the last
// place makes the whole result NaN.
INSTANTIATE_TEST_SUITE_P(MinMax, TInterpreterCases,
                         ::testing::Values(EvalCase{"min(3;1;2)", 1}, EvalCase{"max(3;1;2)", 3},
                                           EvalCase{"max(2)", 2}, EvalCase{"min(-(2);-3)", -3},
                                           EvalCase{"max(#1;2;3)", 3, {{1, kNaN}}},
                                           EvalCase{"max(2;#1;1)", 2, {{1, kNaN}}},
                                           EvalCase{"min(#1;5)", 5, {{1, kNaN}}},
                                           EvalCase{"max(1;2;#1)", kNaN, {{1, kNaN}}},
                                           EvalCase{"min(1;2;#1)", kNaN, {{1, kNaN}}},
                                           EvalCase{"max(#1;1)", kInf, {{1, kInf}}},
                                           EvalCase{"min(#1;1)", -kInf, {{1, -kInf}}}));

// Results outside the domain give NaN rather than an infinity: log(0), ln(0), arcsin(2) and
// sqrt(-1). nroot gives NaN for any negative radicand, even the odd root nroot(3;-8).
INSTANTIATE_TEST_SUITE_P(
    Functions, TInterpreterCases,
    ::testing::Values(
        EvalCase{"pi()", kPi}, EvalCase{"eule()", 2.718281828459045}, EvalCase{"deg(pi())", 180},
        EvalCase{"rad(180)", kPi}, EvalCase{"sin(0)", 0}, EvalCase{"cos(0)", 1},
        EvalCase{"tan(0)", 0}, EvalCase{"sin(pi()/2)", 1}, EvalCase{"arctan(1)", kPi / 4},
        EvalCase{"arcsin(1)", kPi / 2}, EvalCase{"arccos(1)", 0}, EvalCase{"arcsin(2)", kNaN},
        EvalCase{"arccos(-1,5)", kNaN}, EvalCase{"sin(#1)", kNaN, {{1, kInf}}},
        EvalCase{"sqrt(16)", 4}, EvalCase{"sqrt(-1)", kNaN}, EvalCase{"sqrt(0)", 0},
        EvalCase{"nroot(3;27)", 3}, EvalCase{"nroot(2;-4)", kNaN}, EvalCase{"nroot(3;-8)", kNaN},
        EvalCase{"log(1000)", 3}, EvalCase{"log(0)", kNaN}, EvalCase{"log(-5)", kNaN},
        EvalCase{"ln(eule())", 1}, EvalCase{"ln(0)", kNaN}, EvalCase{"ln(#1)", kInf, {{1, kInf}}},
        EvalCase{"abs(-(3))", 3}, EvalCase{"abs(#1)", kInf, {{1, -kInf}}},
        EvalCase{"abs(#1)", kNaN, {{1, kNaN}}}));

TEST(TInterpreter, EmptyProgramGivesZero) {
    TArrayChannels store;
    // A program with no tokens gives 0.0 and is not an error.
    EXPECT_EQ(TInterpreter(store).Interpret(TUPNList{}), 0.0);
}

// Results of earlier runs must not leak into the next one.
TEST(TInterpreter, EachRunStartsOnAnEmptyStack) {
    TArrayChannels store;
    TInterpreter interpreter(store);
    TCompiled leaves("5");
    TTokenList tokens;
    TUPNList plusOnly;
    // A lone plus with nothing on the stack pops two zeros. The 5 from the previous run would show
    // in the result if it were still there.
    plusOnly.Add(tokens.Emplace<TOperatorToken>(opPlus, OperatorEntry(opPlus).Impl));
    EXPECT_EQ(interpreter.Interpret(leaves.UPN), 5.0);
    EXPECT_EQ(interpreter.Interpret(plusOnly), 0.0);
}

// Channel values are read on each Interpret call. Raising channel 3 to 9 moves the max from 4 to
// 9, and sin(pi/2) = 1 leaves it unscaled. Channel 999 is the highest one the lexer accepts.
TEST(TInterpreter, ReadsCurrentChannelValuesOnEveryRun) {
    TArrayChannels store;
    TInterpreter interpreter(store);
    TCompiled f("max(#1;#2;#3)*sin(#4)");
    ASSERT_TRUE(f.Ok());
    store.Values[1] = 1;
    store.Values[2] = 4;
    store.Values[3] = 2;
    store.Values[4] = kPi / 2;
    EXPECT_DOUBLE_EQ(interpreter.Interpret(f.UPN), 4.0);
    store.Values[3] = 9;
    EXPECT_DOUBLE_EQ(interpreter.Interpret(f.UPN), 9.0);
    store.Values[999] = 3;
    TCompiled last("#999");
    EXPECT_EQ(interpreter.Interpret(last.UPN), 3.0);
}

TEST(TUPNStack, FullStackRefusesAndEmptyStackPopsZero) {
    TUPNStack stack;
    // kMaxCount is 999, as the Count check shows. The 1000th push is refused and leaves the top at
    // 999.
    for (int i = 1; i <= TUPNStack::kMaxCount; ++i)
        ASSERT_TRUE(stack.Push(i));
    EXPECT_FALSE(stack.Push(-1.0));
    EXPECT_EQ(stack.Count(), 999);
    EXPECT_EQ(stack.Pop(), 999.0);
    stack.Clear();
    // Popping an empty stack yields 0.0 instead of failing, and the count stays at 0.
    EXPECT_EQ(stack.Pop(), 0.0);
    EXPECT_EQ(stack.Count(), 0);
}

// A program deeper than the stack (not reachable from a 255-character source)
// still evaluates without touching memory outside the stack.
TEST(TInterpreter, ProgramDeeperThanTheStackStaysDefined) {
    TArrayChannels store;
    TTokenList tokens;
    TUPNList upn;
    // 1500 integer leaves overflow the 999 slots. The pushes that do not fit are refused, so the
    // result is the top value, 999.
    for (int i = 1; i <= 1500; ++i)
        upn.Add(tokens.Emplace<TIntToken>(i));
    EXPECT_EQ(TInterpreter(store).Interpret(upn), 999.0);

    auto* max = tokens.Emplace<TFunctionToken>(fnMax, FunctionEntry(fnMax).Impl);
    // A max that claims 1500 arguments pops far past the bottom of the stack. Those pops give 0,
    // so the maximum stays 999.
    max->ArgCount = 1500;
    upn.Add(max);
    EXPECT_EQ(TInterpreter(store).Interpret(upn), 999.0);
}

// ---- sheet() ----------------------------------------------------------------

class TFakeSheetSwitch : public TSheetSwitch {
public:
    // A workspace with three sheets where sheet 2 is visible. The StrictMock around it fails the
    // test on any ShowSheet call that was not expected.
    int SheetCount() const override { return 3; }
    int VisibleSheet() const override { return 2; }
    MOCK_METHOD(void, ShowSheet, (int number), (override));
};

class TSheetFunction : public ::testing::Test {
protected:
    // Registers the fake for sheet(). TearDown clears it so that later tests run without a
    // workspace.
    void SetUp() override { SetSheetSwitch(&sheets); }
    void TearDown() override { SetSheetSwitch(nullptr); }

    // The program reads its argument from channel 20, so each Run writes it there and evaluates
    // once.
    double Run(double argument) {
        store.Values[20] = argument;
        return TInterpreter(store).Interpret(program.UPN);
    }

    ::testing::StrictMock<TFakeSheetSwitch> sheets;
    TArrayChannels store;
    TCompiled program{"sheet(#20)"};
};

TEST_F(TSheetFunction, ValidOtherSheetIsRequestedAndReturned) {
    ASSERT_TRUE(program.Ok());
    EXPECT_CALL(sheets, ShowSheet(3));
    EXPECT_EQ(Run(3.0), 3.0);
    EXPECT_CALL(sheets, ShowSheet(1));
    // The fractional part is dropped: 1.99 asks for sheet 1 and returns 1.
    EXPECT_EQ(Run(1.99), 1.0);
}

TEST_F(TSheetFunction, VisibleSheetIsNotRequestedAgain) {
    // Sheet 2 is already visible, so no ShowSheet call happens, which the StrictMock enforces. 2.5
    // also falls to 2.
    EXPECT_EQ(Run(2.0), 2.0);
    EXPECT_EQ(Run(2.5), 2.0);
}

// Nothing outside 1..count may reach the integer conversion or the workspace.
TEST_F(TSheetFunction, OutOfRangeOrNonFiniteSelectsNothing) {
    // 0.99 falls to 0, and 2147483648 and -2147483649 lie just outside the int range. Each value
    // must return the visible sheet 2 without any ShowSheet call.
    for (double bad : {0.0, 0.99, -0.5, -1.0, 4.0, 1e300, -1e300, 2147483648.0, -2147483649.0, kNaN,
                       kInf, -kInf}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Run(bad), 2.0);
    }
}

TEST(TSheetFunctionWithoutWorkspace, GivesNaN) {
    SetSheetSwitch(nullptr);
    TArrayChannels store;
    TCompiled f("sheet(2)");
    ASSERT_TRUE(f.Ok());
    // With no workspace registered, sheet() gives NaN even for a valid number.
    EXPECT_TRUE(std::isnan(TInterpreter(store).Interpret(f.UPN)));
}

} // namespace

// Two threads evaluate at once, each over channel values of its own (as a chart's
// sampling thread beside a receive thread): neither sees the other's intermediate values.
TEST(TInterpreterConcurrency, TwoThreadsEvaluateAtOnce) {
    // With channel c set to c*scale, the max is channel 3 and the min is channel 1. For scale 1
    // the expected value is 3*5-1+(3-4)*(2+1) = 11.
    TCompiled f("max(#1;#2;#3)*(#4+1)-min(#1;#2)+(#3-#4)*(#2+#1)");
    ASSERT_TRUE(f.Ok());
    // Each thread has its own store, interpreter and counter. Only the compiled UPN of f is shared
    // between them.
    auto run = [&f](double scale, int& wrong) {
        TArrayChannels store;
        for (int c = 1; c <= 4; ++c)
            store.Values[c] = c * scale;
        const double a = store.Values[1], b = store.Values[2], c3 = store.Values[3],
                     d = store.Values[4];
        const double expected = c3 * (d + 1) - a + (c3 - d) * (b + a);
        TInterpreter interpreter(store);
        for (int i = 0; i < 20000; ++i)
            wrong += interpreter.Interpret(f.UPN) != expected;
    };
    int wrongA = 0, wrongB = 0;
    std::thread other([&] { run(10.0, wrongB); });
    run(1.0, wrongA);
    other.join();
    EXPECT_EQ(wrongA, 0);
    EXPECT_EQ(wrongB, 0);
}
