// SPDX-License-Identifier: GPL-3.0-or-later
// The formula language: the operator table (shared by lexer and parser) and the
// function table. Both are constant data, complete before main() runs, so there is
// no start-up step and no order to get wrong.
#pragma once

#include "formula/uTokens.h"

#include <span>
#include <string_view>

struct TOperatorEntry {
    int Number; // from 1, in search order
    std::string_view Name;
    int Priority;
    bool Infix;
    TOperatorImpl Impl; // null for punctuation
};

struct TFunctionEntry {
    int Number;            // from 1, in search order
    std::string_view Name; // lower case
    bool Variadic;
    int ArgNumber; // fixed count, or the minimum of a variadic function
    int MaxArgs;   // variadic only; 0 = no maximum
    TFunctionImpl Impl;
};

// Operator numbers; the lexer tries the names in this order, so each two-character
// operator precedes its one-character prefix.
enum TOperatorNumber : int {
    opEqual = 1,
    opAssign = 2,
    opOpenBracket = 3,
    opCloseBracket = 4,
    opComma = 5,
    opSemicolon = 6,
    opNotEqual = 7,
    opLessEqual = 8,
    opLess = 9,
    opGreaterEqual = 10,
    opGreater = 11,
    opPlus = 12,
    opMinus = 13,
    opTimes = 14,
    opDivide = 15,
    opPower = 16,
};

enum TFunctionNumber : int {
    fnMin = 1,
    fnMax,
    fnPi,
    fnSheet,
    fnIf,
    fnSin,
    fnCos,
    fnTan,
    fnArcSin,
    fnArcCos,
    fnArcTan,
    fnDeg,
    fnRad,
    fnSqrt,
    fnNRoot,
    fnEule,
    fnLog,
    fnLn,
    fnAbs,
};

std::span<const TOperatorEntry> OperatorTable();
std::span<const TFunctionEntry> FunctionTable();

// number must be a valid table number (tokens only carry those).
const TOperatorEntry& OperatorEntry(int number);
const TFunctionEntry& FunctionEntry(int number);

// Argument-count rule of a function.
bool ArgCountAllowed(const TFunctionEntry& entry, int count);
