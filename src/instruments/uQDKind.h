// What a kind module needs to describe its kind: the entry blocks and property rows
// that every kind shares, and the registration that binds the kind's class to its row
// of the kind table (uQDKinds).
//
// A kind class D provides
//   explicit D(TInstrumentHost* owner);              // calls TQDElement(owner, its kind)
//   static void DeclareEntries(TFLSetOf<D>& set);    // its entries in file order
//   static void AddPropertyRows();                    // its property page
// and its row in the kind table names RegisterKindOf<D>.
#pragma once

#include "instruments/uInstrumentHost.h"
#include "instruments/uQDControls.h"
#include "instruments/uQDControlsStrings.h"
#include "instruments/uQDKinds.h"
#include "project/uFileLoader.h"
#include "ui/uEERows.h"

#include <algorithm>
#include <string_view>

// "position" and "size", the placement every instrument keeps in the file.
template <class D> void AddPlacementEntries(TFLSetOf<D>& set) {
    using E = TQDElement;
    set.IntXY("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    set.IntXY("size", &E::GetWidth, &E::SetWidth, &E::GetHeight, &E::SetHeight);
}

// "bckGndColor", "frameColor" and "framewidth".
template <class D> void AddFrameEntries(TFLSetOf<D>& set) {
    using E = TQDElement;
    set.Color("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    set.Color("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    set.Integer("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
}

// The "Position" and "Abmaße" rows of a page; returns the size row.
inline TEEEIntPaar* AddPlacementRows() {
    using namespace uqdcontrols;
    using E = TQDElement;
    TEEEIntPaar::Add<E>(sposition, sposx, sposy, &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    return TEEEIntPaar::Add<E>(ssize, swidth, sheight, &E::GetWidth, &E::SetWidth, &E::GetHeight,
                               &E::SetHeight);
}

// The background colour, frame colour and frame width rows of a page.
inline void AddFrameRows() {
    using namespace uqdcontrols;
    using E = TQDElement;
    TEEEFarbe::Add<E>(sbckgndcolor, &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add<E>(sframecolor, &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add<E>(sframewidth, &E::GetFrameWidth, &E::SetFrameWidth);
}

// The "Schriftart" row.
inline void AddFontRow() {
    using E = TQDElement;
    TEEEFont::Add<E>(uqdcontrols::sfont, &E::GetFont, &E::SetFont);
}

// Kind D's entry set, declared once: a later registration (a second window, as in the
// tests) keeps the set already declared. A section that is read creates the instrument
// on the current sheet.
template <class D> TFLSet* DeclareKindSet(const TKindRow& row) {
    for (const auto& set : TFileLoad::SetRegistry)
        if (set->Name == row.SetName) return set.get();
    const TInstrumentKind kind = row.Kind;
    auto& set = TFileLoad::DeclareSet<D>(row.SetName, [kind]() -> D* {
        return dynamic_cast<D*>(TQDElement::CreateKind(kind, TInstrumentHost::CurrentHost()));
    });
    D::DeclareEntries(set);
    return &set;
}

// Kind D's property page, entry set and way of being created.
template <class D> void RegisterKindOf(const TKindRow& row) {
    TPropertyEditor::AddPage(row.SetName, &D::AddPropertyRows);
    TFLSet* set = DeclareKindSet<D>(row);
    TQDElement::RegisterKind(
        row.Kind, [](TInstrumentHost* sheet) -> TQDElement* { return new D(sheet); }, set);
}
