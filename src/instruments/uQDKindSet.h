// The entry set of an instrument kind. It is declared once: a later declaration (a
// second window, as in the tests) keeps the registered one. A section that is read
// creates the instrument on the current sheet.
#pragma once

#include "project/uFileLoader.h"
#include "workspace/uSheet.h"

#include <algorithm>
#include <string_view>

// The new set to fill with entries, or nullptr when `declared` is still registered.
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
