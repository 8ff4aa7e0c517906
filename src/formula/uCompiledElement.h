// SPDX-License-Identifier: GPL-3.0-or-later
// The part of an instrument that the data path works with: its source text, the
// compiled form of it and the two operations that receive values. The Qt instrument
// base derives from this class as well as from QWidget.
#pragma once

#include "formula/uLists.h"
#include "formula/uTokens.h"

#include <cstddef>
#include <string>
#include <string_view>

class TInterpreter;

enum TIOKind : int {
    ioNumericInput = 1,
    ioTextInput = 2,
    ioOutput = 3,
    ioInputOutput = 4,
};

class TCompiledElement {
public:
    static constexpr std::size_t kMaxSourceLength = 255;

    TCompiledElement() = default;
    virtual ~TCompiledElement() = default;
    TCompiledElement(const TCompiledElement&) = delete;
    TCompiledElement& operator=(const TCompiledElement&) = delete;

    // Stores at most kMaxSourceLength bytes, never cutting a UTF-8 character apart.
    void SetSource(std::string_view source);

    // Forgets the compiled form: OutChannel 0, no UPN, no tokens, no channels, flags
    // cleared. UPN is emptied before the tokens it points into are destroyed.
    void ClearCompiled();

    // ClearCompiled, then lex Source into Tokens and Channels; sets InputOk and
    // InputEmpty from the lexer. Returns InputOk.
    bool TokeniseSource();

    // Parses Tokens into a fresh UPN; InputOk := parser result. Only meaningful after
    // a successful TokeniseSource. Returns InputOk.
    bool ParseTokens();

    // The source is one plain channel reference such as #7.
    bool IsSingleChannelReference() const { return Tokens.Count() == 1 && Channels.Count() == 1; }

    // Runs UPN. Only valid while InputOk after ParseTokens.
    double Evaluate(const TInterpreter& interpreter) const;

    virtual void SetValue(double value) = 0;
    virtual void SetText(const std::string& text) = 0;

    std::string Source;
    int IOKind = ioNumericInput;
    TTokenList Tokens;
    TUPNList UPN;
    TIntList Channels;
    bool InputOk = false;
    bool InputEmpty = false;
    bool InputIsExpression = false;
    int OutChannel = 0;
};
