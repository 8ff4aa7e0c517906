// SPDX-License-Identifier: GPL-3.0-or-later
// Why a formula cannot be compiled, and where: what the property editor shows while the
// formula is typed ("Klammer fehlt nach Zeichen 6") and an instrument's tool tip on the
// run page. The lexer and the parser record the first fault they meet.
#pragma once

#include <string_view>

enum class TFormulaFault {
    None,
    Empty,            // nothing but blanks
    UnknownName,      // a character or name that is no part of a formula
    BadNumber,        // two decimal separators, or beyond the integer range
    BadChannel,       // "#" without digits, or a channel beyond #999
    OpenString,       // a text without its closing quote
    Incomplete,       // the formula ends where more must follow
    OperatorExpected, // two operands in a row
    OperandExpected,  // an operator where a value must be
    BracketExpected,  // a closing bracket is missing
    ArgumentCount,    // a function with a wrong number of arguments
    TooDeep,          // brackets nested too deep
};

struct TFormulaProblem {
    TFormulaFault Fault = TFormulaFault::None;
    // Characters (not bytes) of the source before the place of the fault.
    int Position = 0;
    bool Ok() const { return Fault == TFormulaFault::None; }
};

// The first fault of source as the lexer and parser find it; Ok when it compiles.
TFormulaProblem CheckFormula(std::string_view source);
// The number of characters (UTF-8) in the first bytes of text.
int CharactersBefore(std::string_view text, std::size_t bytes);
