// SPDX-License-Identifier: GPL-3.0-or-later
// A formula's fault in words, with its place: shown under the formula in the property
// editor while it is typed, and as an instrument's tool tip on the run page.
#pragma once

#include "formula/uFormulaCheck.h"
#include "ui/uText.h"

#include <QString>

namespace uformulatext {
extern TText sunknown, snumber, schannel, sstring, sincomplete, soperator, soperand, sbracket,
    sarguments, sdeep, ssinglechannel;
} // namespace uformulatext

// Empty for a formula without fault (and for an empty one: nothing to say yet).
QString FormulaProblemText(const TFormulaProblem& problem);
// What is wrong with source for an input (any formula) or an output (one channel).
QString FormulaProblemText(std::string_view source, bool output);
