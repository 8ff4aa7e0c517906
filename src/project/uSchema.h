// SPDX-License-Identifier: GPL-3.0-or-later
// The schema of an object kind: each of its settings described once, as data. The file
// reader and writer take their entry set from it, the property editor builds the page from
// it, and tests walk it. A new setting is one line here plus its behaviour in the kind.
//
//   TSchemaOf<TLamp> s("QDLAMP", "ulamp.stitle", "ulamp.sdescription", 160);
//   s.Bool("showName", &L::GetShowName, &L::SetShowName).Beside("denom");
//   s.Integer("bright", &L::GetBright, &L::SetBright).Row(srInteger, "ulamp.sbright", 2)
//       .Limits(0, 9);
//   s.Color("lamp", &L::GetLamp, &L::SetLamp).Family(1, 10)
//       .When([](const L& l, int n) { return n <= l.Count; });
//
// Captions are keys of declared texts, so this stays free of the widget toolkit and a
// language switch only looks the texts up again.
#pragma once

#include "project/uCoreValues.h"
#include "project/uFileLoaderAccessors.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

class TFLSet;

enum TSettingType { stInteger, stReal, stBool, stColor, stString, stFont, stEnum, stIntXY };

// The property row that shows a setting. srNone: no row of its own (in the file only, or
// the second number of a pair).
enum TSettingRow {
    srNone,
    srText,        // a caption and a text
    srInput,       // the input formula (captioned "input" unless Caption says otherwise)
    srOutput,      // the output channel (captioned "output" unless Caption says otherwise)
    srFileName,    // a file name with a save dialog
    srPictureFile, // a picture file that must exist
    srCheck,       // a check box
    srBeside,      // a flag shown as check box in the row of another setting (Beside)
    srInteger,
    srReal,
    srIntPair, // two integers with a short caption each (IntXY)
    srColor,
    srFont,
    srChoice,      // one of the captions in Items
    srRealPair,    // two reals with a short caption each: this setting and the one named Second
    srValueChoice, // one of Values, captioned by Items (keys; a key of no text shows as is)
    srEditChoice,  // a list of Values that also takes a typed value
    srTextPair,    // two texts in one row: this setting and the one named Second (host and port)
    srPassword,    // a secret: typed in, never shown again; Held tells whether one is set
    // Two numbers of the setting's type with a full caption each: this setting (Caption)
    // and the one named Second (Items[0]).
    srTwoNumbers,
};

// Accessors of one value type; the index is the number within a family (0 otherwise).
template <typename V> struct TSettingAccess {
    std::function<void(TFLTarget&, int, V&)> Get;
    std::function<void(TFLTarget&, int, const V&)> Set;

    TFLGetter<V> GetterAt(int index) const {
        return [get = Get, index](TFLTarget& t, V& v) {
            if (get) get(t, index, v);
        };
    }
    TFLSetter<V> SetterAt(int index) const {
        return [set = Set, index](TFLTarget& t, const V& v) {
            if (set) set(t, index, v);
        };
    }
};

using TSettingAccessAny =
    std::variant<TSettingAccess<std::int32_t>, TSettingAccess<double>, TSettingAccess<bool>,
                 TSettingAccess<TColor>, TSettingAccess<std::string>, TSettingAccess<TFontSpec>>;

struct TSetting {
    // The file key; a family's keys are Key followed by the number. Empty: page only.
    std::string Key;
    TSettingType Type = stInteger;
    TSettingAccessAny Access;
    TSettingAccess<std::int32_t> AccessY; // the second number of stIntXY
    std::vector<std::string> Names;       // the words of stEnum in the file
    // The file text a new object writes; empty when not stated.
    std::string Default;
    // The value a section without the key stands for, which is then not written (a
    // setting added later: its behaviour before).
    std::optional<std::string> Absent;
    std::optional<double> Min, Max;
    // A numbered family: one entry and one row for each of First to Last.
    int First = 0;
    int Last = 0;
    bool IsFamily = false;

    TSettingRow Row = srNone;
    std::string Caption; // key of a declared text
    std::vector<std::string>
        Items;             // the pair's two short captions, a choice's items, a check's text
    std::string Suffix;    // shown after the caption untranslated, such as " (=0)"
    std::string BesideKey; // srBeside: the setting whose row shows this flag
    int Group = 0;         // rows are grouped on the page in ascending group order
    int Order = 0;         // within a group rows go in ascending Order, then in file order
    int CaptionNumber = 0; // not 0: the number that fills the caption's %1
    std::string SecondKey; // srRealPair: the setting whose value the row shows second
    // Written and shown only for the objects and numbers it holds for; none: always.
    std::function<bool(TFLTarget&, int)> Used;
    // Written to the file only when this holds; none: always. Shown on the page all the same:
    // a setting added later stays out of files whose objects keep its default.
    std::function<bool(TFLTarget&)> Written;
    // Which numbers of the row take typing for the object: bit 0 the first, bit 1 the
    // second; none: all.
    std::function<int(TFLTarget&)> Editable;
    // Whether the row takes input for the object and number; none: always. A row that
    // is of no use in the object's current state is greyed out, not hidden.
    std::function<bool(TFLTarget&, int)> Enabled;
    // srValueChoice, srEditChoice: the values in file form, in the order of the items.
    std::vector<std::string> Values;
    // A typed text is taken without blanks at either end.
    bool Trim = false;
    // srPassword: whether the object holds a secret, which the row notes but never shows.
    std::function<bool(TFLTarget&)> Held;

    std::string KeyAt(int n) const { return IsFamily ? Key + std::to_string(n) : Key; }
    int FirstIndex() const { return IsFamily ? First : 0; }
    int LastIndex() const { return IsFamily ? Last : 0; }
    bool UsedFor(TFLTarget& t, int n) const { return !Used || Used(t, n); }
};

// A kind's settings in file order, with its page's title and description.
class TSchema {
public:
    TSchema(std::string_view name, std::string_view title = {}, std::string_view description = {},
            int descriptionHeight = 0)
        : Name(name), Title(title), Description(description), DescriptionHeight(descriptionHeight) {
    }
    virtual ~TSchema() = default;

    std::string Name; // the entry set's and the page's name
    std::string Title;
    std::string Description;
    int DescriptionHeight = 0;
    std::vector<TSetting> Settings;

    const TSetting* Find(std::string_view key) const;
    // The flag that is shown beside the setting with key, if any.
    const TSetting* FlagBeside(std::string_view key) const;
    // Appends an entry for each setting with a key (each number of a family) to set.
    void AddEntries(TFLSet& set) const;
};

// Binds accessors of class C in any of the forms the kinds use: a getter fills a V& or
// returns a V, a setter takes a V in any form; either may take the family number first.
// A field of C serves as both.
template <class C, class V, class F> auto SchemaGetter(F get) {
    return [get](TFLTarget& t, int n, V& v) {
        auto* c = dynamic_cast<C*>(&t);
        if (!c) return;
        if constexpr (std::is_invocable_v<F&, C&, int, V&>) {
            std::invoke(get, *c, n, v);
        } else if constexpr (std::is_invocable_r_v<V, F&, C&, int>) {
            v = std::invoke(get, *c, n);
        } else if constexpr (std::is_invocable_v<F&, C&, V&>) {
            (void)n;
            std::invoke(get, *c, v);
        } else {
            static_assert(std::is_invocable_r_v<V, F&, C&>, "a getter fills a V& or returns a V");
            (void)n;
            v = std::invoke(get, *c);
        }
    };
}

template <class C, class V, class F> auto SchemaSetter(F set) {
    return [set](TFLTarget& t, int n, const V& v) {
        auto* c = dynamic_cast<C*>(&t);
        if (!c) return;
        V copy = v;
        if constexpr (std::is_member_object_pointer_v<F>) {
            (void)n;
            std::invoke(set, *c) = copy;
        } else if constexpr (std::is_invocable_v<F&, C&, int, V&>) {
            std::invoke(set, *c, n, copy);
        } else {
            static_assert(std::is_invocable_v<F&, C&, V&>, "a setter takes a V");
            (void)n;
            std::invoke(set, *c, copy);
        }
    };
}

// One setting of class C being described; each call adds to its description.
template <class C> class TSettingOf {
public:
    explicit TSettingOf(TSetting& s) : s_(s) {}
    TSetting& Setting() { return s_; }

    TSettingOf& Row(TSettingRow row, std::string_view caption, int group) {
        s_.Row = row;
        s_.Caption = caption;
        s_.Group = group;
        return *this;
    }
    TSettingOf& Items(std::vector<std::string> items) {
        s_.Items = std::move(items);
        return *this;
    }
    TSettingOf& Suffix(std::string_view suffix) {
        s_.Suffix = suffix;
        return *this;
    }
    // A flag shown as check box beside the setting with key, captioned checkCaption.
    TSettingOf& Beside(std::string_view key, std::string_view checkCaption = {}) {
        s_.Row = srBeside;
        s_.BesideKey = key;
        if (!checkCaption.empty()) s_.Items = {std::string(checkCaption)};
        return *this;
    }
    // The row goes before the rows of its group with a higher order.
    TSettingOf& Order(int order) {
        s_.Order = order;
        return *this;
    }
    // The caption is one of a numbered set of rows, such as "curve %1".
    TSettingOf& CaptionNumber(int n) {
        s_.CaptionNumber = n;
        return *this;
    }
    // srRealPair, srTwoNumbers: the setting with key is the second number of this row.
    TSettingOf& Second(std::string_view key) {
        s_.SecondKey = key;
        return *this;
    }
    TSettingOf& Values(std::vector<std::string> values) {
        s_.Values = std::move(values);
        return *this;
    }
    TSettingOf& Trim() {
        s_.Trim = true;
        return *this;
    }
    // f(const C&) tells whether the object holds a secret (srPassword).
    template <class F> TSettingOf& HeldWhen(F f) {
        s_.Held = [f](TFLTarget& t) {
            auto* c = dynamic_cast<C*>(&t);
            return c && f(std::as_const(*c));
        };
        return *this;
    }
    TSettingOf& Limits(double min, double max) {
        s_.Min = min;
        s_.Max = max;
        return *this;
    }
    TSettingOf& Default(std::string_view text) {
        s_.Default = text;
        return *this;
    }
    // A section without this key stands for the value text, which is then not written:
    // a setting added later keeps the behaviour of older files and writes them as before.
    TSettingOf& AbsentMeans(std::string_view text) {
        s_.Absent = std::string(text);
        return *this;
    }
    TSettingOf& Family(int first, int last) {
        s_.IsFamily = true;
        s_.First = first;
        s_.Last = last;
        return *this;
    }
    // After each change through the schema (file, page, copy): f(C&), the behaviour.
    template <class F> TSettingOf& Then(F f) {
        std::visit(
            [f](auto& access) {
                access.Set = [set = access.Set, f](TFLTarget& t, int n, const auto& v) {
                    if (set) set(t, n, v);
                    if (auto* c = dynamic_cast<C*>(&t)) std::invoke(f, *c);
                };
            },
            s_.Access);
        return *this;
    }
    // f(const C&) gives the numbers of the row that take typing, as Editable.
    template <class F> TSettingOf& EditableWhen(F f) {
        s_.Editable = [f](TFLTarget& t) {
            auto* c = dynamic_cast<C*>(&t);
            return c ? f(std::as_const(*c)) : 3;
        };
        return *this;
    }
    // f(const C&) tells whether the row takes input for the object, as Enabled.
    template <class F> TSettingOf& EnabledWhen(F f) {
        s_.Enabled = [f](TFLTarget& t, int) {
            auto* c = dynamic_cast<C*>(&t);
            return !c || f(std::as_const(*c));
        };
        return *this;
    }
    // f(const C&) tells whether the setting is written to the file, as Written.
    template <class F> TSettingOf& WrittenWhen(F f) {
        s_.Written = [f](TFLTarget& t) {
            auto* c = dynamic_cast<C*>(&t);
            return !c || f(std::as_const(*c));
        };
        return *this;
    }
    // f(const C&, int number) tells whether the number is in use for the object.
    template <class F> TSettingOf& When(F f) {
        s_.Used = [f](TFLTarget& t, int n) {
            auto* c = dynamic_cast<C*>(&t);
            return !c || f(std::as_const(*c), n);
        };
        return *this;
    }

private:
    TSetting& s_;
};

// The schema of class C: the typed setting makers.
template <class C> class TSchemaOf : public TSchema {
public:
    using TSchema::TSchema;
    using S = TSettingOf<C>;

    // A field of C, read and written directly; Then adds the behaviour.
    template <class V> S Integer(std::string_view key, V C::*field) {
        return Integer(key, field, field);
    }
    template <class V> S Bool(std::string_view key, V C::*field) { return Bool(key, field, field); }
    template <class V> S Real(std::string_view key, V C::*field) { return Real(key, field, field); }
    template <class V> S Color(std::string_view key, V C::*field) {
        return Color(key, field, field);
    }
    template <class V> S String(std::string_view key, V C::*field) {
        return String(key, field, field);
    }

    // A setting described already (by a shared block), to add to its description.
    S Amend(std::string_view key) { return S(*const_cast<TSetting*>(Find(key))); }

    template <class G, class T> S Integer(std::string_view key, G get, T set) {
        return Add<std::int32_t>(key, stInteger, get, set);
    }
    template <class G, class T> S Real(std::string_view key, G get, T set) {
        return Add<double>(key, stReal, get, set);
    }
    template <class G, class T> S Bool(std::string_view key, G get, T set) {
        return Add<bool>(key, stBool, get, set);
    }
    template <class G, class T> S Color(std::string_view key, G get, T set) {
        return Add<TColor>(key, stColor, get, set);
    }
    template <class G, class T> S String(std::string_view key, G get, T set) {
        return Add<std::string>(key, stString, get, set);
    }
    template <class G, class T> S Font(std::string_view key, G get, T set) {
        return Add<TFontSpec>(key, stFont, get, set);
    }
    template <class G, class T>
    S Enum(std::string_view key, std::vector<std::string> names, G get, T set) {
        S s = Add<std::int32_t>(key, stEnum, get, set);
        s.Setting().Names = std::move(names);
        return s;
    }
    template <class GX, class SX, class GY, class SY>
    S IntXY(std::string_view key, GX getX, SX setX, GY getY, SY setY) {
        S s = Add<std::int32_t>(key, stIntXY, getX, setX);
        s.Setting().AccessY = {SchemaGetter<C, std::int32_t>(getY),
                               SchemaSetter<C, std::int32_t>(setY)};
        return s;
    }

private:
    template <class V, class G, class T>
    S Add(std::string_view key, TSettingType type, G get, T set) {
        TSetting& s = Settings.emplace_back();
        s.Key = key;
        s.Type = type;
        s.Access = TSettingAccess<V>{SchemaGetter<C, V>(get), SchemaSetter<C, V>(set)};
        return S(s);
    }
};
