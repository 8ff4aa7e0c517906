// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/uFormulaCheck.h"

#include "formula/uLexer.h"
#include "formula/uParser.h"

int CharactersBefore(std::string_view text, std::size_t bytes) {
    int n = 0;
    // Counts every byte that is not a UTF-8 continuation byte; for "ä+" with bytes = 2 the result
    // is 1.
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return n;
}

TFormulaProblem CheckFormula(std::string_view source) {
    // Compiles into local lists, so checking touches no instrument state.
    TTokenList tokens;
    TIntList channels;
    TLexer lexer;
    if (!lexer.Tokenise(source, tokens, channels)) {
        if (lexer.Empty) return {TFormulaFault::Empty, 0};
        return {lexer.Fault, CharactersBefore(source, lexer.FaultAt)};
    }
    TUPNList upn;
    TParser parser;
    if (parser.Parse(tokens, upn)) return {};
    return {parser.Fault, CharactersBefore(source, parser.FaultAt)};
}
