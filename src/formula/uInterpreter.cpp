// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/uInterpreter.h"

#include "formula/uUPNStack.h"

namespace {
// One value stack per thread: evaluation never nests, and a stack shared between threads
// would mix their values.
thread_local TUPNStack stack;
} // namespace

double TInterpreter::Interpret(const TUPNList& upn) const {
    // Leftovers of an earlier or failed run must not leak into this result.
    stack.Clear();
    for (const TToken* token : upn) {
        switch (token->Kind) {
        case TTokenKind::Int:
            stack.Push(static_cast<const TIntToken*>(token)->Value);
            break;
        case TTokenKind::Real:
            stack.Push(static_cast<const TRealToken*>(token)->Value);
            break;
        case TTokenKind::Channel:
            stack.Push(channels_->ChannelValue(static_cast<const TChannelToken*>(token)->Channel));
            break;
        case TTokenKind::Operator: {
            const auto* op = static_cast<const TOperatorToken*>(token);
            // Punctuation operators carry no Impl and push nothing.
            if (op->Impl == nullptr) break;
            // The right operand was pushed last, so it comes off first: 8 2 - gives 8 - 2 = 6.
            const double right = stack.Pop();
            const double left = stack.Pop();
            stack.Push(op->Impl(left, right));
            break;
        }
        case TTokenKind::Function: {
            const auto* fn = static_cast<const TFunctionToken*>(token);
            // Each function pops its ArgCount arguments itself and pushes one result.
            fn->Impl(stack, fn->ArgCount);
            break;
        }
        case TTokenKind::String:
            break;
        }
    }
    // The value left on top is the result.
    return stack.Pop();
}
