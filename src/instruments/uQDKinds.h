// SPDX-License-Identifier: GPL-3.0-or-later
// The table of instrument kinds: one row per kind, in palette order. The palettes of the
// edit page and the start-up registration loop over it, so a new kind is its module and
// one row here.
#pragma once

#include "instruments/uQDElement.h"
#include "ui/uText.h"

#include <span>

// The six palette pop-ups of the edit page.
enum TPaletteGroup {
    pgAnalogDigital,
    pgCharts,
    pgText,
    pgSwitches,
    pgOptical,
    pgExtended,
    pgGroupCount
};

struct TKindRow {
    TInstrumentKind Kind;
    // The kind's entry set in the file, and the name of its property page.
    const char* SetName;
    // The palette item that creates one.
    const TText& Caption;
    TPaletteGroup Group;
    // The palette item's picture.
    const char* Picture;
    // Binds page, entry set and creation; none while the kind is not built in.
    void (*Register)(const TKindRow& row);
};

// Every kind, in palette order.
std::span<const TKindRow> KindTable();
const TKindRow& KindRow(TInstrumentKind kind);

// Start-up: every kind that is built in registers its page, entry set and creation,
// and the instruments follow the language switch.
void RegisterInstrumentKinds();
