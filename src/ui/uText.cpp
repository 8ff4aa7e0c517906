// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uText.h"

#include <algorithm>

namespace {
// The registry is a function-local static, so it exists before the first TText constructor in any
// module pushes into it.
std::vector<TText*>& Registry() {
    // Built on first use: texts are declared by globals of many modules.
    static std::vector<TText*> registry;
    return registry;
}
} // namespace

TText::TText(const char* key, const char* german)
    : key_(key), german_(QString::fromUtf8(german)), text_(german_) {
    // Registration order follows the order in which globals are initialized, which differs between
    // modules; hence All promises no order.
    Registry().push_back(this);
}

const std::vector<TText*>& TTexts::All() {
    return Registry();
}

TText* TTexts::Find(std::string_view key) {
    const auto& all = Registry();
    // Linear search over every text; with a duplicate key the earliest registered one wins.
    const auto it =
        std::find_if(all.begin(), all.end(), [key](const TText* t) { return key == t->Key(); });
    return it == all.end() ? nullptr : *it;
}

void TTexts::RestoreGerman() {
    for (TText* t : Registry())
        t->Set(t->German());
}

void TTexts::Translate(const std::function<const QString*(const TText&)>& lookup) {
    for (TText* t : Registry())
        if (const QString* found = lookup(*t)) t->Set(*found);
}

TLanguageNotifier& TTexts::Notifier() {
    static TLanguageNotifier notifier;
    return notifier;
}

void TTexts::NotifyChanged() {
    emit Notifier().Changed();
}
