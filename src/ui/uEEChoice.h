// SPDX-License-Identifier: GPL-3.0-or-later
// Property rows for a flag (a check box) and for one choice out of a list.
#pragma once

#include "ui/uPropertyEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <cstdint>

// A row with a caption and a check box that reads and writes one bool of the edited object.
class TEEEAuswahlFeld : public TEEEintrag {
public:
    static TEEEAuswahlFeld* Add(const QString& caption, const QString& checkCaption,
                                TFLGetter<bool> get, TFLSetter<bool> set);
    // Wraps typed accessors of class C into the type-erased getter and setter, then builds the row
    // with the overload above.
    template <class C, class G, class S>
    static TEEEAuswahlFeld* Add(const QString& caption, const QString& checkCaption, G get, S set) {
        return Add(caption, checkCaption, MakeFLGetter<C, bool>(get), MakeFLSetter<C, bool>(set));
    }

    void LoadValue(TFLTarget& object) override;

    // Child widgets made in the constructor with the row as parent, so the row owns them.
    QLabel* Label;
    QCheckBox* Check;
    // Either may be empty: without Get the box loads unchecked, without Set clicks change nothing.
    TFLGetter<bool> Get;
    TFLSetter<bool> Set;

protected:
    // Protected so rows are made through Add, which fills Get and Set before the row is shown.
    TEEEAuswahlFeld();
};

// The choice is the 0-based index of the selected item.
class TEEEAuswahlbox : public TEEEintrag {
public:
    static TEEEAuswahlbox* Add(const QString& caption, const QStringList& items,
                               TFLGetter<std::int32_t> get, TFLSetter<std::int32_t> set);
    // Same wrapping as for the check box row, with the index as std::int32_t.
    template <class C, class G, class S>
    static TEEEAuswahlbox* Add(const QString& caption, const QStringList& items, G get, S set) {
        return Add(caption, items, MakeFLGetter<C, std::int32_t>(get),
                   MakeFLSetter<C, std::int32_t>(set));
    }

    void LoadValue(TFLTarget& object) override;

    // Children of the row, like those of the check box row.
    QLabel* Label;
    QComboBox* Combo;
    TFLGetter<std::int32_t> Get;
    TFLSetter<std::int32_t> Set;

protected:
    // Protected so rows are built through Add, which fills the list with signals blocked.
    TEEEAuswahlbox();
};
