// SPDX-License-Identifier: GPL-3.0-or-later
// Switching the language of the user interface: every text takes its translation,
// then one notification re-labels whatever already shows a text.
#pragma once

#include <QString>

class TLanguage {
public:
    // The language in use: "de", "en" or "zh"; "nn" before the first switch.
    static QString Current();
    // Translates every text into the language of code and re-labels the program. A
    // language without a catalogue keeps the texts as they are.
    static void SetLanguage(const QString& code);
    // Only the texts, for output before any window exists (--help).
    static void TranslateTexts(const QString& code);
    // The toolkit's own texts (standard buttons, colour and font dialogs) in the
    // language of code, where the system has them; at start-up in German.
    static void UseToolkitTexts(const QString& code);
};
