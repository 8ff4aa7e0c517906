// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/uCompiledElement.h"

#include "formula/uInterpreter.h"
#include "formula/uLexer.h"
#include "formula/uParser.h"

namespace {

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// Steps back from a continuation byte to the lead byte of its character, which is then left out:
// with a two-byte character at bytes 254 and 255, cut goes from 255 to 254 and bytes 0 to 253 are
// kept.
void TCompiledElement::SetSource(std::string_view source) {
    if (source.size() > kMaxSourceLength) {
        std::size_t cut = kMaxSourceLength;
        while (cut > 0 && IsUtf8Continuation(source[cut]))
            --cut;
        source = source.substr(0, cut);
    }
    Source.assign(source);
}

void TCompiledElement::ClearCompiled() {
    OutChannel = 0;
    UPN.Clear();
    Tokens.Clear();
    Channels.Clear();
    InputOk = false;
    InputEmpty = false;
    InputIsExpression = false;
}

bool TCompiledElement::TokeniseSource() {
    // The lexer appends to Tokens and Channels, so they must be emptied first.
    ClearCompiled();
    TLexer lexer;
    lexer.Tokenise(Source, Tokens, Channels);
    InputOk = lexer.Ok;
    InputEmpty = lexer.Empty;
    return InputOk;
}

bool TCompiledElement::ParseTokens() {
    // The parser appends, so an earlier program is dropped first.
    UPN.Clear();
    TParser parser;
    InputOk = parser.Parse(Tokens, UPN);
    return InputOk;
}

double TCompiledElement::Evaluate(const TInterpreter& interpreter) const {
    return interpreter.Interpret(UPN);
}
