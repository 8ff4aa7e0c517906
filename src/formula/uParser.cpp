// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/uParser.h"

#include "formula/uFormulaTables.h"

namespace {

bool IsOperator(const TToken* token, int number) {
    return token->Kind == TTokenKind::Operator &&
           static_cast<const TOperatorToken*>(token)->Number == number;
}

} // namespace

bool TParser::Parse(TTokenList& tokens, TUPNList& upn) {
    tokens_ = &tokens;
    upn_ = &upn;
    cursor_ = 0;
    nesting_ = 0;
    Ok = true;
    Fault = TFormulaFault::None;
    FaultAt = 0;
    // A top-level ")" or ";" ends the formula; whatever follows is not read.
    Expression();
    return Ok;
}

void TParser::Fail(TFormulaFault fault) {
    if (!Ok) return;
    Ok = false;
    Fault = fault;
    const int count = tokens_->Count();
    // Example: "1+" stops at the end, so FaultAt is the End of "+", here 2; with no tokens at all
    // it is 0.
    FaultAt = cursor_ < count ? (*tokens_)[cursor_]->Start
              : count > 0     ? (*tokens_)[count - 1]->End
                              : 0;
}

TToken* TParser::Peek() {
    if (AtEnd()) {
        // Running out of tokens where one is needed is Incomplete, as in "sin(" or "1+".
        Fail(TFormulaFault::Incomplete);
        return nullptr;
    }
    return (*tokens_)[cursor_];
}

TOperatorToken* TParser::PeekOperator() {
    TToken* token = Peek();
    if (token == nullptr) return nullptr;
    if (token->Kind != TTokenKind::Operator) {
        // Two operands in a row, as in "1 2", fail here at the second one, byte 2.
        Fail(TFormulaFault::OperatorExpected);
        return nullptr;
    }
    return static_cast<TOperatorToken*>(token);
}

void TParser::Expression() {
    if (!Ok) return;
    // The guard undoes the count on every return, the early ones below included.
    struct NestingGuard {
        int& depth;
        explicit NestingGuard(int& d) : depth(d) { ++depth; }
        ~NestingGuard() { --depth; }
    } guard(nesting_);
    if (nesting_ > kMaxNesting) {
        Fail(TFormulaFault::TooDeep);
        return;
    }

    TToken* first = Peek();
    if (first == nullptr) return;
    // A minus is taken as unary only at the start of an expression, that is of the formula, a
    // bracket or an argument; "2*-3" fails with OperandExpected.
    if (IsOperator(first, opMinus))
        UnaryMinus();
    else
        Operand();

    while (Ok && !AtEnd()) {
        TOperatorToken* op = PeekOperator();
        if (op == nullptr) return;
        // These end the expression and are left for Bracket, Function or Parse to handle.
        if (op->Number == opCloseBracket || op->Number == opSemicolon) return;
        Operator();
    }
}

// Precedence climbing. Only a strictly higher priority recurses, so every infix
// operator is left-associative ("^" too) and the recursion is at most as deep as
// the number of priority levels.
void TParser::Operator() {
    if (!Ok) return;
    auto* op = static_cast<TOperatorToken*>((*tokens_)[cursor_]);
    const TOperatorEntry& entry = OperatorEntry(op->Number);
    // A ",", "=" or "(" standing after an operand lands here.
    if (!entry.Infix) {
        Fail(TFormulaFault::OperatorExpected);
        return;
    }
    ++cursor_;
    Operand();
    while (Ok && !AtEnd()) {
        TOperatorToken* next = PeekOperator();
        if (next == nullptr) return;
        // For 1+2*3 the "*" (9) beats "+" (8) and recurses, giving 1 2 3 * +; for 8-2-1 the second
        // "-" breaks out and the loop in Expression gives 8 2 - 1 -.
        if (OperatorEntry(next->Number).Priority <= entry.Priority) break;
        Operator();
    }
    // The operator goes out after both operands, which makes the output postfix.
    if (Ok) upn_->Add(op);
}

void TParser::Operand() {
    if (!Ok) return;
    TToken* token = Peek();
    if (token == nullptr) return;
    switch (token->Kind) {
    case TTokenKind::Int:
    case TTokenKind::Real:
    case TTokenKind::Channel:
        // Values go straight to the program in source order.
        upn_->Add(token);
        ++cursor_;
        return;
    case TTokenKind::Function:
        Function();
        return;
    case TTokenKind::Operator:
        if (IsOperator(token, opOpenBracket)) {
            Bracket();
            return;
        }
        break;
    // A text token cannot serve as a value, so it fails as OperandExpected.
    case TTokenKind::String:
        break;
    }
    Fail(TFormulaFault::OperandExpected);
}

void TParser::Bracket() {
    ++cursor_;
    Expression();
    if (!Ok) return;
    // A ";" inside plain brackets, as in (1;2), ends the inner expression and fails here.
    if (AtEnd() || !IsOperator((*tokens_)[cursor_], opCloseBracket)) {
        Fail(TFormulaFault::BracketExpected);
        return;
    }
    ++cursor_;
}

void TParser::Function() {
    auto* fn = static_cast<TFunctionToken*>((*tokens_)[cursor_]);
    ++cursor_;
    TToken* open = Peek();
    if (open == nullptr) return;
    // Blanks may stand between name and bracket since the lexer dropped them; pi+1 fails here with
    // BracketExpected.
    if (!IsOperator(open, opOpenBracket)) {
        Fail(TFormulaFault::BracketExpected);
        return;
    }
    ++cursor_;

    TToken* token = Peek();
    if (token == nullptr) return;
    int count = 0;
    // An immediate ")" means no arguments: pi() has a count of 0.
    if (!IsOperator(token, opCloseBracket)) {
        count = 1;
        for (;;) {
            Expression();
            if (!Ok) return;
            if (AtEnd()) {
                Fail(TFormulaFault::BracketExpected);
                return;
            }
            TOperatorToken* sep = PeekOperator();
            if (sep == nullptr) return;
            if (sep->Number == opCloseBracket) break;
            if (sep->Number != opSemicolon) {
                Fail(TFormulaFault::BracketExpected);
                return;
            }
            // Each ";" adds one argument: min(1;2;3) counts 3.
            ++cursor_;
            ++count;
        }
    }
    ++cursor_;

    if (!ArgCountAllowed(FunctionEntry(fn->Number), count)) {
        // Set directly, not through Fail, so the position is the function name rather than the
        // token after ")".
        Ok = false;
        Fault = TFormulaFault::ArgumentCount;
        FaultAt = fn->Start;
        return;
    }
    // The count is kept on the token for the interpreter, and the function follows its arguments
    // in the program.
    fn->ArgCount = count;
    upn_->Add(fn);
}

// A leading minus becomes "-1 *" bound to the next operand only: -2^2 is (-2)^2.
void TParser::UnaryMinus() {
    auto* minus = static_cast<TOperatorToken*>((*tokens_)[cursor_]);
    // The "-" token is reused as the "*" and a -1 token is inserted before it, so the tokens now
    // read -1 * operand.
    minus->Number = opTimes;
    minus->Impl = OperatorEntry(opTimes).Impl;
    TIntToken* minusOne = tokens_->EmplaceAt<TIntToken>(cursor_, -1);
    upn_->Add(minusOne);
    cursor_ += 2;
    // Only one operand binds: -2^2 yields -1 2 * 2 ^, which is 4.
    Operand();
    if (Ok) upn_->Add(minus);
}
