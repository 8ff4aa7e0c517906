// SPDX-License-Identifier: GPL-3.0-or-later
// Recursive-descent parser with precedence climbing: turns the tokens of one source
// into a postfix program.
#pragma once

#include "formula/uFormulaCheck.h"
#include "formula/uTokens.h"

class TParser {
public:
    // Bracket and argument nesting beyond this is refused rather than risking the
    // call stack; a source of 255 characters cannot get near it.
    static constexpr int kMaxNesting = 256;

    // Appends the postfix program to upn (the caller empties it first). A leading
    // minus inserts a -1 token into tokens. After an error the partial program stays
    // in upn. Returns Ok.
    bool Parse(TTokenList& tokens, TUPNList& upn);

    bool Ok = false;
    // When not Ok: what was wrong, and the byte of the source where it was found (the end
    // of the last token when the formula stopped short).
    TFormulaFault Fault = TFormulaFault::None;
    std::size_t FaultAt = 0;

private:
    bool AtEnd() const { return cursor_ >= tokens_->Count(); }
    TToken* Peek();
    TOperatorToken* PeekOperator();
    // Records the first fault only, at the token under the cursor.
    void Fail(TFormulaFault fault);

    void Expression();
    void Operator();
    void Operand();
    void Bracket();
    void Function();
    void UnaryMinus();

    TTokenList* tokens_ = nullptr;
    TUPNList* upn_ = nullptr;
    int cursor_ = 0;
    int nesting_ = 0;
};
