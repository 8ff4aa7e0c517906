// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a formula source into tokens and, on the side, the list of channels it reads.
#pragma once

#include "formula/uFormulaCheck.h"
#include "formula/uLists.h"
#include "formula/uTokens.h"

#include <string_view>

class TLexer {
public:
    static constexpr int kChannelCount = 1000;

    // Appends to tokens and channels (the caller empties them first). Every token is
    // appended as soon as it is made, so after an error the lists hold what was found
    // so far. Returns Ok.
    bool Tokenise(std::string_view source, TTokenList& tokens, TIntList& channels);

    bool Ok = false;
    // When not Ok: what was wrong, and the byte where the token at fault begins.
    TFormulaFault Fault = TFormulaFault::None;
    std::size_t FaultAt = 0;
    // The source was empty or held only blanks and control characters; Ok is then false.
    bool Empty = false;
};
