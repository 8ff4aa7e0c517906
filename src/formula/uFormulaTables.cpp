// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/uFormulaTables.h"

#include "formula/uSheetSwitch.h"
#include "formula/uUPNStack.h"

#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;
constexpr double kEuler = 2.718281828459045;
// A condition must clearly exceed zero; rounding noise around 0 counts as false.
constexpr double kIfThreshold = 0.000001;

// ---- operators ----------------------------------------------------------
// Comparisons are false with a NaN operand; only "/=" is true then.

double OpEqual(double l, double r) {
    return l == r ? 1.0 : 0.0;
}
double OpNotEqual(double l, double r) {
    return l == r ? 0.0 : 1.0;
}
double OpLessEqual(double l, double r) {
    return l <= r ? 1.0 : 0.0;
}
double OpLess(double l, double r) {
    return l < r ? 1.0 : 0.0;
}
double OpGreaterEqual(double l, double r) {
    return l >= r ? 1.0 : 0.0;
}
double OpGreater(double l, double r) {
    return l > r ? 1.0 : 0.0;
}
double OpPlus(double l, double r) {
    return l + r;
}
double OpMinus(double l, double r) {
    return l - r;
}
double OpTimes(double l, double r) {
    return l * r;
}
double OpDivide(double l, double r) {
    // Any division by zero, 0/0 included, yields NaN instead of an infinity.
    return r == 0.0 ? kNaN : l / r;
}

double OpPower(double l, double r) {
    // A negative base has no real root; pow() would give an infinity for -inf.
    if (l < 0.0 && std::isfinite(r) && r != std::trunc(r)) return kNaN;
    // (-8)^(1/3) is NaN by the check above, while (-2)^3 stays -8 because its exponent is whole.
    return std::pow(l, r);
}

// ---- functions ----------------------------------------------------------

// The last argument is the start value; NaN arguments before it never win a
// comparison and so are passed over.
void FnMin(TUPNStack& s, int n) {
    // The top of the stack is the last argument: min(3;1;2) starts from 2, meets 1 and then 3 and
    // gives 1. A NaN last argument stays the result, since no comparison beats it.
    double result = s.Pop();
    for (int i = 1; i < n; ++i) {
        const double v = s.Pop();
        if (v < result) result = v;
    }
    s.Push(result);
}

void FnMax(TUPNStack& s, int n) {
    double result = s.Pop();
    for (int i = 1; i < n; ++i) {
        const double v = s.Pop();
        if (v > result) result = v;
    }
    s.Push(result);
}

void FnPi(TUPNStack& s, int) {
    s.Push(kPi);
}
void FnEule(TUPNStack& s, int) {
    s.Push(kEuler);
}

std::atomic<TSheetSwitch*> sheetSwitch{nullptr};

void FnSheet(TUPNStack& s, int) {
    // Truncated first, so sheet(2.7) asks for sheet 2.
    const double requested = std::trunc(s.Pop());
    TSheetSwitch* sw = sheetSwitch.load(std::memory_order_acquire);
    // Without a switch set through SetSheetSwitch the result is NaN; the argument has still been
    // taken off the stack.
    if (sw == nullptr) {
        s.Push(kNaN);
        return;
    }
    const int visible = sw->VisibleSheet();
    // Range check on the double: NaN, infinities and huge values must never reach
    // the integer conversion.
    if (requested >= 1.0 && requested <= static_cast<double>(sw->SheetCount())) {
        const int number = static_cast<int>(requested);
        // Switches only when another sheet is asked for; the requested number is pushed either
        // way.
        if (number != visible) sw->ShowSheet(number);
        s.Push(number);
    } else {
        // Out of range, e.g. sheet(0), leaves the sheet as it is and yields the visible sheet's
        // number.
        s.Push(visible);
    }
}

void FnIf(TUPNStack& s, int n) {
    // Arguments come off in reverse order; with two arguments the else value is 0.0, so if(c;5) is
    // 0 whenever c is false. Both branches were already computed before this runs.
    const double otherwise = n >= 3 ? s.Pop() : 0.0;
    const double then = s.Pop();
    const double condition = s.Pop();
    // A NaN condition fails the test and selects otherwise; a condition of 0.0000005 counts as
    // false too.
    s.Push(condition > kIfThreshold ? then : otherwise);
}

void FnSin(TUPNStack& s, int) {
    s.Push(std::sin(s.Pop()));
}
void FnCos(TUPNStack& s, int) {
    s.Push(std::cos(s.Pop()));
}
void FnTan(TUPNStack& s, int) {
    s.Push(std::tan(s.Pop()));
}
void FnArcSin(TUPNStack& s, int) {
    s.Push(std::asin(s.Pop()));
}
void FnArcCos(TUPNStack& s, int) {
    s.Push(std::acos(s.Pop()));
}
void FnArcTan(TUPNStack& s, int) {
    s.Push(std::atan(s.Pop()));
}
void FnDeg(TUPNStack& s, int) {
    s.Push(s.Pop() * 180.0 / kPi);
}
void FnRad(TUPNStack& s, int) {
    s.Push(s.Pop() * kPi / 180.0);
}

void FnSqrt(TUPNStack& s, int) {
    const double a = s.Pop();
    s.Push(a < 0.0 ? kNaN : std::sqrt(a));
}

void FnNRoot(TUPNStack& s, int) {
    const double radicand = s.Pop();
    // The degree is the first argument and so lies below the radicand: nroot(3;8) gives 8^(1/3) =
    // 2.
    const double degree = s.Pop();
    // Any negative radicand gives NaN, an odd degree included.
    s.Push(radicand < 0.0 ? kNaN : std::pow(radicand, 1.0 / degree));
}

// log of 0 would be -inf; the language treats it like any argument outside the domain.
void FnLog(TUPNStack& s, int) {
    const double a = s.Pop();
    s.Push(a <= 0.0 ? kNaN : std::log10(a));
}

void FnLn(TUPNStack& s, int) {
    const double a = s.Pop();
    s.Push(a <= 0.0 ? kNaN : std::log(a));
}

void FnAbs(TUPNStack& s, int) {
    s.Push(std::fabs(s.Pop()));
}

// ---- tables ---------------------------------------------------------------

constexpr TOperatorEntry kOperators[] = {
    {opEqual, "==", 6, true, OpEqual},       {opAssign, "=", 4, false, nullptr},
    {opOpenBracket, "(", 3, false, nullptr}, {opCloseBracket, ")", 3, false, nullptr},
    {opComma, ",", 3, false, nullptr},       {opSemicolon, ";", 3, false, nullptr},
    {opNotEqual, "/=", 6, true, OpNotEqual}, {opLessEqual, "<=", 6, true, OpLessEqual},
    {opLess, "<", 6, true, OpLess},          {opGreaterEqual, ">=", 6, true, OpGreaterEqual},
    {opGreater, ">", 6, true, OpGreater},    {opPlus, "+", 8, true, OpPlus},
    {opMinus, "-", 8, true, OpMinus},        {opTimes, "*", 9, true, OpTimes},
    {opDivide, "/", 9, true, OpDivide},      {opPower, "^", 10, true, OpPower},
};

// The lexer takes the first entry whose name starts the remaining text, so a name that is a prefix
// of another must come after it. if is variadic with 2 to 3 arguments; min and max take 1 or more
// with no maximum.
constexpr TFunctionEntry kFunctions[] = {
    {fnMin, "min", true, 1, 0, FnMin},
    {fnMax, "max", true, 1, 0, FnMax},
    {fnPi, "pi", false, 0, 0, FnPi},
    {fnSheet, "sheet", false, 1, 0, FnSheet},
    {fnIf, "if", true, 2, 3, FnIf},
    {fnSin, "sin", false, 1, 0, FnSin},
    {fnCos, "cos", false, 1, 0, FnCos},
    {fnTan, "tan", false, 1, 0, FnTan},
    {fnArcSin, "arcsin", false, 1, 0, FnArcSin},
    {fnArcCos, "arccos", false, 1, 0, FnArcCos},
    {fnArcTan, "arctan", false, 1, 0, FnArcTan},
    {fnDeg, "deg", false, 1, 0, FnDeg},
    {fnRad, "rad", false, 1, 0, FnRad},
    {fnSqrt, "sqrt", false, 1, 0, FnSqrt},
    {fnNRoot, "nroot", false, 2, 0, FnNRoot},
    {fnEule, "eule", false, 0, 0, FnEule},
    {fnLog, "log", false, 1, 0, FnLog},
    {fnLn, "ln", false, 1, 0, FnLn},
    {fnAbs, "abs", false, 1, 0, FnAbs},
};

// Limits checked at compile time below; a table that breaks them stops the build.
constexpr std::size_t kMaxFunctions = 100;
constexpr std::size_t kMaxNameLength = 20;

constexpr bool TablesConsistent() {
    // Each entry's Number must equal its index plus one, because OperatorEntry and FunctionEntry
    // index by Number - 1. An operator is infix exactly when it has an Impl, so the parser, which
    // accepts only infix operators between operands, never emits one without an Impl.
    for (std::size_t i = 0; i < std::size(kOperators); ++i)
        if (kOperators[i].Number != static_cast<int>(i + 1) ||
            kOperators[i].Name.size() > kMaxNameLength ||
            kOperators[i].Infix != (kOperators[i].Impl != nullptr))
            return false;
    for (std::size_t i = 0; i < std::size(kFunctions); ++i) {
        if (kFunctions[i].Number != static_cast<int>(i + 1) ||
            kFunctions[i].Name.size() > kMaxNameLength || kFunctions[i].Impl == nullptr)
            return false;
        // Names must be lower-case a to z, because the lexer lowers the source text and compares
        // it against the name unchanged.
        for (char c : kFunctions[i].Name)
            if (c < 'a' || c > 'z') return false;
    }
    return true;
}

static_assert(std::size(kFunctions) <= kMaxFunctions, "Internal Error: Functions-Array too small");
static_assert(TablesConsistent(), "formula tables: numbers, names or implementations out of order");

} // namespace

std::span<const TOperatorEntry> OperatorTable() {
    return kOperators;
}
std::span<const TFunctionEntry> FunctionTable() {
    return kFunctions;
}

const TOperatorEntry& OperatorEntry(int number) {
    // Indexes by Number - 1, which TablesConsistent ties to each entry's position; opPower (16)
    // maps to the last operator.
    return kOperators[static_cast<std::size_t>(number - 1)];
}
const TFunctionEntry& FunctionEntry(int number) {
    return kFunctions[static_cast<std::size_t>(number - 1)];
}

bool ArgCountAllowed(const TFunctionEntry& entry, int count) {
    // Example: if accepts 2 or 3 arguments, min accepts 1 or more since its MaxArgs is 0, and sin
    // accepts exactly 1.
    if (!entry.Variadic) return count == entry.ArgNumber;
    return count >= entry.ArgNumber && (entry.MaxArgs == 0 || count <= entry.MaxArgs);
}

void SetSheetSwitch(TSheetSwitch* sw) {
    // Release pairs with the acquire loads in FnSheet and GetSheetSwitch, so a thread that sees
    // the pointer also sees the switch as it was set up before the store. Storing nullptr makes
    // sheet() yield NaN.
    sheetSwitch.store(sw, std::memory_order_release);
}
TSheetSwitch* GetSheetSwitch() {
    return sheetSwitch.load(std::memory_order_acquire);
}
