// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uFormulaText.h"

#include "formula/uLexer.h"

namespace uformulatext {
// %1: the place, counted in characters.
TText sunknown{"uformulatext.sunknown", "Unbekanntes Zeichen oder unbekannter Name an Stelle %1"};
TText snumber{"uformulatext.snumber", "Ungültige Zahl an Stelle %1"};
TText schannel{"uformulatext.schannel", "Ungültiger Kanal an Stelle %1 (#0 bis #999)"};
TText sstring{"uformulatext.sstring", "Text ohne schließendes Anführungszeichen ab Stelle %1"};
TText sincomplete{"uformulatext.sincomplete", "Formel endet unvollständig nach Zeichen %1"};
TText soperator{"uformulatext.soperator", "Rechenzeichen fehlt vor Zeichen %1"};
TText soperand{"uformulatext.soperand", "Wert fehlt vor Zeichen %1"};
TText sbracket{"uformulatext.sbracket", "Klammer fehlt nach Zeichen %1"};
TText sarguments{"uformulatext.sarguments", "Falsche Anzahl Argumente der Funktion an Stelle %1"};
TText sdeep{"uformulatext.sdeep", "Klammern zu tief verschachtelt an Stelle %1"};
// The only message with no place in it.
TText ssinglechannel{"uformulatext.ssinglechannel", "Nur ein einzelner Kanal wie #5 ist erlaubt"};
} // namespace uformulatext

QString FormulaProblemText(const TFormulaProblem& problem) {
    using namespace uformulatext;
    // "an Stelle" counts the character at fault; "nach", "vor" the characters before it.
    const int at = problem.Position + 1, before = problem.Position;
    switch (problem.Fault) {
    // A formula without fault, or an empty one, gets no message, so the hint stays hidden.
    case TFormulaFault::None:
    case TFormulaFault::Empty:
        return QString();
    case TFormulaFault::UnknownName:
        return sunknown.Text().arg(at);
    case TFormulaFault::BadNumber:
        return snumber.Text().arg(at);
    case TFormulaFault::BadChannel:
        return schannel.Text().arg(at);
    case TFormulaFault::OpenString:
        return sstring.Text().arg(at);
    case TFormulaFault::Incomplete:
        // Incomplete and BracketExpected name the characters before the spot. The other faults
        // name the character at it.
        return sincomplete.Text().arg(before);
    case TFormulaFault::OperatorExpected:
        return soperator.Text().arg(at);
    case TFormulaFault::OperandExpected:
        return soperand.Text().arg(at);
    case TFormulaFault::BracketExpected:
        return sbracket.Text().arg(before);
    case TFormulaFault::ArgumentCount:
        return sarguments.Text().arg(at);
    case TFormulaFault::TooDeep:
        return sdeep.Text().arg(at);
    }
    // Reached only by a Fault value no case handles; it gets no message.
    return QString();
}

QString FormulaProblemText(std::string_view source, bool output) {
    // The checker's fault comes first, for inputs and outputs alike. An input with no fault ends
    // here with no message.
    const TFormulaProblem problem = CheckFormula(source);
    if (!problem.Ok()) return FormulaProblemText(problem);
    if (!output) return QString();
    // An output sends to one channel: a formula that compiles may still be none.
    TTokenList tokens;
    TIntList channels;
    TLexer lexer;
    lexer.Tokenise(source, tokens, channels);
    // An output must lex to a single token that is a single channel. A formula that is valid but
    // has more tokens or channels, such as a sum of two channels, gets ssinglechannel.
    return tokens.Count() == 1 && channels.Count() == 1 ? QString() : uformulatext::ssinglechannel.Text();
}
