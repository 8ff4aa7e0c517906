// SPDX-License-Identifier: GPL-3.0-or-later
// Property rows for settings whose text is one of a few values or a pair of texts: a
// choice of fixed values (data bits, parity), a list that also takes a typed value (baud
// rate, device name), a host beside its port, and a secret that is typed in and never shown
// again. They read and write the setting as text, so one row serves numbers and words.
#pragma once

#include "ui/uEEControls.h"
#include "ui/uPropertyEditor.h"

#include <QComboBox>
#include <QLabel>
#include <string>
#include <vector>

using TEEValueGetter = TFLGetter<std::string>;
using TEEValueSetter = TFLSetter<std::string>;

// A combo box of Values. Fixed: a value no item stands for shows blank and stays. Editable:
// a typed text is offered to the setter on Enter or when left, and the row shows what the
// object kept, so a text the setter refuses is replaced by the value in effect.
class TEEEWertAuswahl : public TEEEintrag {
public:
    static TEEEWertAuswahl* Add(bool editable, std::vector<std::string> values, TEEValueGetter get,
                                TEEValueSetter set);

    void LoadValue(TFLTarget& object) override;
    void FinishEditing() override;
    // The item captions (as many as Values); empty: the values as they are.
    void SetItems(const QStringList& captions);
    // Replaces the values (a list that the page fills at run time).
    void SetValues(std::vector<std::string> values);

    QLabel* Label;
    QComboBox* Combo;
    std::vector<std::string> Values;
    TEEValueGetter Get;
    TEEValueSetter Set;

protected:
    explicit TEEEWertAuswahl(bool editable);
    void Apply(const std::string& text);
};

// Two texts side by side: a host and its port.
class TEEEZeichenPaar : public TEEEintrag {
public:
    static TEEEZeichenPaar* Add(TEEValueGetter get1, TEEValueSetter set1, TEEValueGetter get2,
                                TEEValueSetter set2, bool trim);

    void LoadValue(TFLTarget& object) override;
    void FinishEditing() override {
        FirstEdit->FinishPending();
        SecondEdit->FinishPending();
    }

    QLabel* Label;
    TEEEdit* FirstEdit;
    TEEEdit* SecondEdit;
    std::string SecondKey; // the file key of the second text
    TEEValueGetter Get1, Get2;
    TEEValueSetter Set1, Set2;
    bool Trim = false;

protected:
    TEEEZeichenPaar();
    void Apply(TEEEdit* edit, const TEEValueSetter& set);
};

// A secret: the edit shows dots while it is typed and is empty again once the secret is
// taken; Note shows as placeholder while the object holds one. Leaving the field without
// typing keeps the secret.
class TEEEPasswort : public TEEEintrag {
public:
    static TEEEPasswort* Add(std::function<bool(TFLTarget&)> held, TEEValueSetter set);

    void LoadValue(TFLTarget& object) override;
    void FinishEditing() override { Edit->FinishPending(); }

    QLabel* Label;
    TEEEdit* Edit;
    QString Note;
    std::function<bool(TFLTarget&)> Held;
    TEEValueSetter Set;

protected:
    TEEEPasswort();
};
