// What every instrument kind declares: its entry set, the property rows all kinds
// share, and its registration with the property editor, the file and the palette.
#pragma once

#include "instruments/uQDControls.h"
#include "instruments/uQDControlsStrings.h"
#include "project/uFileLoader.h"
#include "workspace/uEERows.h"
#include "workspace/uSheet.h"

#include <algorithm>
#include <string_view>

// The entry set of kind D, declared once: a later declaration (a second window, as in
// the tests) keeps the registered one. A section that is read creates the instrument on
// the current sheet. Returns the new set to fill with entries, or nullptr when
// `declared` is still registered.
template <class D> TFLSetOf<D>* DeclareKindSet(const TFLSet* declared, std::string_view name) {
    const auto& registry = TFileLoad::SetRegistry;
    if (declared && std::any_of(registry.begin(), registry.end(),
                                [declared](const auto& set) { return set.get() == declared; }))
        return nullptr;
    return &TFileLoad::DeclareSet<D>(name, []() -> D* {
        TSheet* sheet = TSheet::Current();
        return sheet ? new D(sheet) : nullptr;
    });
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

// Kind D's property page, entry set and palette factory.
template <class D> void RegisterKindOf(TInstrumentKind kind) {
    TPropertyEditor::AddPageBuilder(&D::BuildPropertyPage);
    D::DeclareEntrySet();
    TQDElement::RegisterKind(kind, [](TSheet* sheet) -> TQDElement* { return new D(sheet); });
}
