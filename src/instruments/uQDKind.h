// SPDX-License-Identifier: GPL-3.0-or-later
// What a kind module needs to describe its kind: the blocks of settings that every kind
// shares, and the registration that binds the kind's class to its row of the kind table
// (uQDKinds).
//
// A kind class D provides
//   explicit D(TInstrumentHost* owner);              // calls TQDElement(owner, its kind)
//   static void Describe(TSchemaOf<D>& s);           // its settings, in file order
// and its row in the kind table names RegisterKindOf<D>.
#pragma once

#include "instruments/uInstrumentHost.h"
#include "instruments/uQDElement.h"
#include "instruments/uQDElementTexts.h"
#include "instruments/uQDKinds.h"
#include "project/uFileLoader.h"
#include "project/uSchema.h"
#include "ui/uEERows.h"

#include <algorithm>
#include <string_view>

// ---- shared blocks of a schema: described once, used by every kind that has them

// "position" and "size" with their rows in group.
template <class D> void AddPlacementSettings(TSchemaOf<D>& s, int group) {
    using E = TQDElement;
    s.IntXY("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop)
        .Row(srIntPair, "uqdcontrols.sposition", group)
        .Items({"uqdcontrols.sposx", "uqdcontrols.sposy"});
    s.IntXY("size", &E::GetWidth, &E::SetWidth, &E::GetHeight, &E::SetHeight)
        .Row(srIntPair, "uqdcontrols.ssize", group)
        .Items({"uqdcontrols.swidth", "uqdcontrols.sheight"});
}

// "bckGndColor" (unless the kind has no background of its own), "frameColor" and
// "framewidth" with their rows in group.
template <class D> void AddFrameSettings(TSchemaOf<D>& s, int group, bool background = true) {
    using E = TQDElement;
    if (background)
        s.Color("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor)
            .Row(srColor, "uqdcontrols.sbckgndcolor", group);
    s.Color("frameColor", &E::GetFrameColor, &E::SetFrameColor)
        .Row(srColor, "uqdcontrols.sframecolor", group);
    s.Integer("framewidth", &E::GetFrameWidth, &E::SetFrameWidth)
        .Row(srInteger, "uqdcontrols.sframewidth", group);
}

// "font" with its row in group.
template <class D> void AddFontSetting(TSchemaOf<D>& s, int group) {
    using E = TQDElement;
    s.Font("font", &E::GetFont, &E::SetFont).Row(srFont, "uqdcontrols.sfont", group);
}

// The caption block: "denom" and "source" with their rows in group; a kind's "show"
// flags go beside them.
template <class D> void AddNameSetting(TSchemaOf<D>& s, int group) {
    using E = TQDElement;
    s.String("denom", &E::GetDenom, &E::SetDenom).Row(srText, "uqdcontrols.sname", group);
}
template <class D> void AddSourceSetting(TSchemaOf<D>& s, int group) {
    using E = TQDElement;
    s.String("source", &E::GetSourceText, &E::SetSourceText).Row(srInput, "", group);
}
// The "show" flags of a kind that keeps both as fields and redraws its captions after a
// change: check boxes beside the name and the input.
template <class D> void AddShowFlagSettings(TSchemaOf<D>& s) {
    s.Bool("showDenom", &D::ShowDenom)
        .Then(&D::CaptionChanged)
        .Beside("denom", "uqdcontrols.sshow");
    s.Bool("showSource", &D::ShowSource).Then(&D::CaptionChanged).Beside("source");
}

// A kind described by a schema.
template <class D>
concept TDescribedKind = requires(TSchemaOf<D>& s) {
    D::Describe(s);
};

// Kind D's schema, named as its entry set and made once.
template <TDescribedKind D> const TSchemaOf<D>& SchemaOfKind(const TKindRow& row) {
    static const TSchemaOf<D> schema = [&row] {
        TSchemaOf<D> s(row.SetName);
        D::Describe(s);
        return s;
    }();
    return schema;
}

// Kind D's entry set, declared once: a later registration (a second window, as in the
// tests) keeps the set already declared. A section that is read creates the instrument
// on the current sheet.
template <TDescribedKind D> TFLSet* DeclareKindSet(const TKindRow& row) {
    for (const auto& set : TFileLoad::SetRegistry)
        if (set->Name == row.SetName) return set.get();
    const TInstrumentKind kind = row.Kind;
    auto& set = TFileLoad::DeclareSet<D>(row.SetName, [kind]() -> D* {
        return dynamic_cast<D*>(TQDElement::CreateKind(kind, TInstrumentHost::CurrentHost()));
    });
    SchemaOfKind<D>(row).AddEntries(set);
    return &set;
}

// Kind D's property page, entry set and way of being created.
template <TDescribedKind D> void RegisterKindOf(const TKindRow& row) {
    const TSchemaOf<D>& schema = SchemaOfKind<D>(row);
    TPropertyEditor::AddSchemaPage(schema);
    TQDElement::RegisterKind(
        row.Kind, [](TInstrumentHost* sheet) -> TQDElement* { return new D(sheet); },
        DeclareKindSet<D>(row), &schema);
}
