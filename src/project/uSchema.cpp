// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/uSchema.h"

#include "project/uFileLoader.h"

const TSetting* TSchema::Find(std::string_view key) const {
    for (const TSetting& s : Settings)
        if (s.Key == key) return &s;
    return nullptr;
}

const TSetting* TSchema::FlagBeside(std::string_view key) const {
    for (const TSetting& s : Settings)
        if (s.Row == srBeside && s.BesideKey == key) return &s;
    return nullptr;
}

namespace {

// std::get throws bad_variant_access when Access holds another value type, so each case below must
// match the type the TSchemaOf maker stored.
template <class E, class V>
std::unique_ptr<TFLEintrag> MakeEntry(const std::string& key, const TSettingAccessAny& access,
                                      int n) {
    const auto& a = std::get<TSettingAccess<V>>(access);
    return std::make_unique<E>(key, a.GetterAt(n), a.SetterAt(n));
}

std::unique_ptr<TFLEintrag> EntryOf(const TSetting& s, int n) {
    const std::string key = s.KeyAt(n);
    switch (s.Type) {
    case stInteger:
        return MakeEntry<TFLEInteger, std::int32_t>(key, s.Access, n);
    case stReal:
        return MakeEntry<TFLEReal, double>(key, s.Access, n);
    case stBool:
        return MakeEntry<TFLEBool, bool>(key, s.Access, n);
    case stColor:
        return MakeEntry<TFLEColor, TColor>(key, s.Access, n);
    case stString:
        // File and picture names get TFLEFileName entries, all other texts plain TFLEString ones.
        if (s.Row == srFileName || s.Row == srPictureFile)
            return MakeEntry<TFLEFileName, std::string>(key, s.Access, n);
        return MakeEntry<TFLEString, std::string>(key, s.Access, n);
    case stFont:
        return MakeEntry<TFLEFont, TFontSpec>(key, s.Access, n);
    case stEnum: {
        const auto& a = std::get<TSettingAccess<std::int32_t>>(s.Access);
        return std::make_unique<TFLEEnum>(key, s.Names, a.GetterAt(n), a.SetterAt(n));
    }
    case stIntXY: {
        const auto& a = std::get<TSettingAccess<std::int32_t>>(s.Access);
        return std::make_unique<TFLEIntXY>(key, a.GetterAt(n), a.SetterAt(n), s.AccessY.GetterAt(n),
                                           s.AccessY.SetterAt(n));
    }
    }
    // Reached only for a type outside the switch; AddEntries skips a null entry.
    return nullptr;
}

} // namespace

// A family makes one entry per number, First to Last inclusive: Family(1, 10) on "lamp" gives
// "lamp1" to "lamp10". A setting without a key is for the page only.
void TSchema::AddEntries(TFLSet& set) const {
    for (const TSetting& s : Settings) {
        if (s.Key.empty()) continue;
        for (int n = s.FirstIndex(); n <= s.LastIndex(); ++n) {
            std::unique_ptr<TFLEintrag> entry = EntryOf(s, n);
            if (!entry) continue;
            // Used and Written are joined into one test, a missing one counting as true; n is
            // captured per entry so each family member asks for its own number. With neither, the
            // entry's own Used is left alone.
            if (s.Used || s.Written)
                entry->Used = [used = s.Used, written = s.Written, n](TFLTarget& t) {
                    return (!used || used(t, n)) && (!written || written(t));
                };
            entry->Secret = s.Row == srPassword;
            entry->Absent = s.Absent;
            set.Add(std::move(entry));
        }
    }
}
