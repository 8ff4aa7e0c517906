// SPDX-License-Identifier: GPL-3.0-or-later
// The remote label: shows the text of the string commands that arrive on one channel,
// centred and wrapped inside its frame.
#pragma once

#include "instruments/uQDElement.h"
#include "ui/uText.h"

#include <QLabel>
#include <QString>
#include <string>

template <class C> class TSchemaOf;

class TQDRemoteLabel : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 200;
    static constexpr int kDefaultHeight = 50;
    static constexpr int kFontSize = 12;
    static constexpr int kDescriptionHeight = 100;

    explicit TQDRemoteLabel(TInstrumentHost* owner);

    // ---- fields ----
    QLabel* Label;

    // ---- virtual operations ----
    void UpdateDisplay() override;
    // Shows the "empty" text again.
    void ResetDisplay() override;
    // Places the label inside the frame (also after the frame width changed).
    void PanelResize() override;

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDRemoteLabel>& s);
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdremotelabel {
extern TText stitle, sdescription, sempty;
} // namespace uqdremotelabel
