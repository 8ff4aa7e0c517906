// SPDX-License-Identifier: GPL-3.0-or-later
// Property rows for numbers: one number, a pair (two short captions), and a double
// field that always applies both numbers.
#pragma once

#include "ui/uEEControls.h"
#include "ui/uPropertyEditor.h"

#include <QLabel>
#include <cstdint>

// What a typed number must look like, and how a number is shown.
struct TEEInt {
    using V = std::int32_t;
    // Digits 0 to 9 only, at least one, no sign; the value must fit 32 bits.
    static bool Parse(const QString& text, V& value);
    static QString Text(V value);
};

struct TEEReal {
    using V = double;
    // A decimal number with "." or "," as decimal separator; blanks around ignored.
    static bool Parse(const QString& text, V& value);
    // General form, at most 15 significant digits, "." as decimal separator.
    static QString Text(V value);
};

// ---------------------------------------------------------------- single number

class TEEEEinfachFeld : public TEEEintrag {
public:
    void FinishEditing() override { Edit->FinishPending(); }
    QLabel* Label;
    TEEEdit* Edit;

protected:
    TEEEEinfachFeld();
};

template <class Self, class T> class TEEEEinfach : public TEEEEinfachFeld {
public:
    using V = typename T::V;
    static Self* Add(const QString& caption, TFLGetter<V> get, TFLSetter<V> set) {
        auto* row = new Self;
        row->Get = std::move(get);
        row->Set = std::move(set);
        row->Label->setText(EECaption(caption, kMaxCaption));
        return row;
    }
    template <class C, class G, class S> static Self* Add(const QString& caption, G get, S set) {
        return Add(caption, MakeFLGetter<C, V>(get), MakeFLSetter<C, V>(set));
    }

    void LoadValue(TFLTarget& object) override {
        V value{};
        if (Get) Get(object, value);
        Edit->ShowText(T::Text(value));
    }

    TFLGetter<V> Get;
    TFLSetter<V> Set;

protected:
    TEEEEinfach() {
        connect(Edit, &TEEEdit::Done, this, [this] { Apply(); });
    }
    // A valid number goes through the setter and is shown again as read back.
    void Apply() {
        V value{};
        TFLTarget* object = Target();
        if (!object || !T::Parse(Edit->text(), value)) return;
        if (Set) Set(*object, value);
        if (TFLTarget* still = Target()) LoadValue(*still);
    }
};

class TEEEIntFeld : public TEEEEinfach<TEEEIntFeld, TEEInt> {};
class TEEERealFeld : public TEEEEinfach<TEEERealFeld, TEEReal> {};

// ---------------------------------------------------------------- two numbers

// The accessor pairs of a row that edits two numbers, and how it shows them.
template <class T> struct TEENumberPair {
    using V = typename T::V;
    TFLGetter<V> Get1, Get2;
    TFLSetter<V> Set1, Set2;

    void Bind(TFLGetter<V> get1, TFLSetter<V> set1, TFLGetter<V> get2, TFLSetter<V> set2) {
        Get1 = std::move(get1);
        Set1 = std::move(set1);
        Get2 = std::move(get2);
        Set2 = std::move(set2);
    }
    void Show(TFLTarget& object, TEEEdit* edit1, TEEEdit* edit2) const {
        V a{}, b{};
        if (Get1) Get1(object, a);
        if (Get2) Get2(object, b);
        edit1->ShowText(T::Text(a));
        edit2->ShowText(T::Text(b));
    }
};

// ---------------------------------------------------------------- pair

class TEEEPaarFeld : public TEEEintrag {
public:
    void FinishEditing() override {
        FirstEdit->FinishPending();
        SecondEdit->FinishPending();
    }
    QLabel* Label;
    QLabel* FirstLabel;
    TEEEdit* FirstEdit;
    QLabel* SecondLabel;
    TEEEdit* SecondEdit;

protected:
    TEEEPaarFeld();
};

// Each edit applies its own number. Self::kReloadAfterApply: the row shows what
// was read back even after an invalid entry.
template <class Self, class T> class TEEEPaar : public TEEEPaarFeld {
public:
    using V = typename T::V;
    static Self* Add(const QString& caption, const QString& first, const QString& second,
                     TFLGetter<V> get1, TFLSetter<V> set1, TFLGetter<V> get2, TFLSetter<V> set2) {
        auto* row = new Self;
        row->Values.Bind(std::move(get1), std::move(set1), std::move(get2), std::move(set2));
        row->Label->setText(EECaption(caption, kMaxCaption));
        row->FirstLabel->setText(EECaption(first, kMaxShortCaption));
        row->SecondLabel->setText(EECaption(second, kMaxShortCaption));
        return row;
    }
    template <class C, class G1, class S1, class G2, class S2>
    static Self* Add(const QString& caption, const QString& first, const QString& second, G1 get1,
                     S1 set1, G2 get2, S2 set2) {
        return Add(caption, first, second, MakeFLGetter<C, V>(get1), MakeFLSetter<C, V>(set1),
                   MakeFLGetter<C, V>(get2), MakeFLSetter<C, V>(set2));
    }

    void LoadValue(TFLTarget& object) override { Values.Show(object, FirstEdit, SecondEdit); }

    TEENumberPair<T> Values;

protected:
    TEEEPaar() {
        connect(FirstEdit, &TEEEdit::Done, this, [this] { Apply(FirstEdit, Values.Set1); });
        connect(SecondEdit, &TEEEdit::Done, this, [this] { Apply(SecondEdit, Values.Set2); });
    }
    void Apply(TEEEdit* edit, const TFLSetter<V>& set) {
        V value{};
        TFLTarget* object = Target();
        if (!object) return;
        if (T::Parse(edit->text(), value) && set) set(*object, value);
        if (Self::kReloadAfterApply)
            if (TFLTarget* still = Target()) LoadValue(*still);
    }
};

class TEEEIntPaar : public TEEEPaar<TEEEIntPaar, TEEInt> {
public:
    static constexpr bool kReloadAfterApply = false;
};
class TEEERealPaar : public TEEEPaar<TEEERealPaar, TEEReal> {
public:
    static constexpr bool kReloadAfterApply = true;
};

// ---------------------------------------------------------------- double field

class TEEEDoppelFeld : public TEEEintrag {
public:
    void FinishEditing() override;
    QLabel* Label;
    TEEEdit* FirstEdit;
    QLabel* SecondLabel;
    TEEEdit* SecondEdit;

protected:
    TEEEDoppelFeld();
};

// Editing either number applies both, each when valid.
template <class Self, class T> class TEEEDoppel : public TEEEDoppelFeld {
public:
    using V = typename T::V;
    static Self* Add(const QString& caption, const QString& second, TFLGetter<V> get1,
                     TFLSetter<V> set1, TFLGetter<V> get2, TFLSetter<V> set2) {
        auto* row = new Self;
        row->Values.Bind(std::move(get1), std::move(set1), std::move(get2), std::move(set2));
        row->Label->setText(EECaption(caption, kMaxCaption));
        row->SecondLabel->setText(EECaption(second, kMaxCaption));
        return row;
    }
    template <class C, class G1, class S1, class G2, class S2>
    static Self* Add(const QString& caption, const QString& second, G1 get1, S1 set1, G2 get2,
                     S2 set2) {
        return Add(caption, second, MakeFLGetter<C, V>(get1), MakeFLSetter<C, V>(set1),
                   MakeFLGetter<C, V>(get2), MakeFLSetter<C, V>(set2));
    }

    void LoadValue(TFLTarget& object) override { Values.Show(object, FirstEdit, SecondEdit); }

    TEENumberPair<T> Values;

protected:
    TEEEDoppel() {
        connect(FirstEdit, &TEEEdit::Done, this, [this] { Apply(); });
        connect(SecondEdit, &TEEEdit::Done, this, [this] { Apply(); });
    }
    void Apply() {
        // Both texts are read first: the first setter may refresh the page.
        V a{}, b{};
        const bool firstOk = T::Parse(FirstEdit->text(), a);
        const bool secondOk = T::Parse(SecondEdit->text(), b);
        if (firstOk)
            if (TFLTarget* object = Target(); object && Values.Set1) Values.Set1(*object, a);
        if (secondOk)
            if (TFLTarget* object = Target(); object && Values.Set2) Values.Set2(*object, b);
    }
};

class TEEEIntDoppel : public TEEEDoppel<TEEEIntDoppel, TEEInt> {};
class TEEERealDoppel : public TEEEDoppel<TEEERealDoppel, TEEReal> {};
