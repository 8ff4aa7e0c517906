// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the formula tests: a readable text form of token lists and postfix
// programs, a channel store, and a one-call compile.
#pragma once

#include "formula/uFormulaTables.h"
#include "formula/uInterpreter.h"
#include "formula/uLexer.h"
#include "formula/uParser.h"
#include "formula/uTokens.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace formula_test {

// Ints as digits, reals with an "r" prefix, channels as #n, strings quoted,
// operators and functions by name; withCounts adds a function's argument count.
inline std::string DescribeToken(const TToken& token, bool withCounts) {
    // Each kind is cast to its token type to read its value; a kind not listed falls through to
    // "?".
    switch (token.Kind) {
    case TTokenKind::Int:
        return std::to_string(static_cast<const TIntToken&>(token).Value);
    case TTokenKind::Real: {
        // to_chars without a format writes the shortest text that reads back to the same double,
        // so the description is exact and stable.
        char buf[64];
        auto res =
            std::to_chars(buf, buf + sizeof buf, static_cast<const TRealToken&>(token).Value);
        return "r" + std::string(buf, res.ptr);
    }
    case TTokenKind::String:
        return "'" + static_cast<const TStringToken&>(token).Value + "'";
    case TTokenKind::Operator:
        // Operators and functions are named by looking their Number up in the formula tables.
        return std::string(OperatorEntry(static_cast<const TOperatorToken&>(token).Number).Name);
    case TTokenKind::Function: {
        const auto& fn = static_cast<const TFunctionToken&>(token);
        std::string text(FunctionEntry(fn.Number).Name);
        if (withCounts) text += "(" + std::to_string(fn.ArgCount) + ")";
        return text;
    }
    case TTokenKind::Channel:
        return "#" + std::to_string(static_cast<const TChannelToken&>(token).Channel);
    }
    return "?";
}

// The token list is indexed and holds pointers; tokens are joined by single spaces, without
// argument counts.
inline std::string Describe(const TTokenList& tokens) {
    std::string text;
    for (int i = 0; i < tokens.Count(); ++i) {
        if (i > 0) text += ' ';
        text += DescribeToken(*tokens[i], false);
    }
    return text;
}

// The postfix program is shown with each function's argument count in parentheses after its name,
// e.g. "(2)" for two arguments.
inline std::string Describe(const TUPNList& upn) {
    std::string text;
    for (const TToken* token : upn) {
        if (!text.empty()) text += ' ';
        text += DescribeToken(*token, true);
    }
    return text;
}

inline std::string Describe(const TIntList& list) {
    std::string text;
    for (int v : list) {
        if (!text.empty()) text += ' ';
        text += std::to_string(v);
    }
    return text;
}

class TArrayChannels : public TChannelValues {
public:
    // The channel indexes Values directly, so callers keep it within 0..999; every value starts at
    // 0.
    double ChannelValue(int channel) const override {
        return Values[static_cast<std::size_t>(channel)];
    }
    std::array<double, 1000> Values{};
};

struct TCompiled {
    // Lexing fills Tokens and Channels; parsing runs only after a successful lex, so ParseOk stays
    // false after a lex failure and Ok needs both.
    explicit TCompiled(std::string_view source) {
        LexOk = lexer.Tokenise(source, Tokens, Channels);
        if (LexOk) ParseOk = parser.Parse(Tokens, UPN);
    }
    bool Ok() const { return LexOk && ParseOk; }

    TLexer lexer;
    TParser parser;
    TTokenList Tokens;
    TIntList Channels;
    TUPNList UPN;
    bool LexOk = false;
    bool ParseOk = false;
};

} // namespace formula_test
