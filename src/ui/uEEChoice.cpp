// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uEEChoice.h"

#include "ui/uEEControls.h"

#include <QSignalBlocker>
#include <algorithm>

TEEEAuswahlFeld::TEEEAuswahlFeld() : Label(MakeEECaption(this)), Check(new QCheckBox(this)) {
    // The check box sits at a fixed place in the row, right of the caption.
    Check->setGeometry(145, 9, 60, 20);
    // clicked fires only on a user's click, not on setChecked, so LoadValue does not write back.
    // The value is written only when there is a target object and a setter.
    connect(Check, &QCheckBox::clicked, this, [this](bool checked) {
        if (TFLTarget* object = Target(); object && Set) Set(*object, checked);
    });
}

TEEEAuswahlFeld* TEEEAuswahlFeld::Add(const QString& caption, const QString& checkCaption,
                                      TFLGetter<bool> get, TFLSetter<bool> set) {
    auto* row = new TEEEAuswahlFeld;
    row->Get = std::move(get);
    row->Set = std::move(set);
    row->Label->setText(EECaption(caption, kMaxCaption));
    row->Check->setText(EECaption(checkCaption, kMaxCaption));
    // At least as wide as the caption needs, so a translation is not cut.
    row->Check->resize(std::max(60, row->Check->sizeHint().width()), row->Check->height());
    return row;
}

void TEEEAuswahlFeld::LoadValue(TFLTarget& object) {
    bool flag = false;
    // Without a getter the box shows unchecked.
    if (Get) Get(object, flag);
    Check->setChecked(flag);
}

TEEEAuswahlbox::TEEEAuswahlbox() : Label(MakeEECaption(this)), Combo(new QComboBox(this)) {
    Combo->setGeometry(140, 6, 220, 28);
    // currentIndexChanged also fires on programmatic changes, so Add and LoadValue block signals
    // while they set the index; -1, no selection, is never written.
    connect(Combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        if (TFLTarget* object = Target(); object && Set) Set(*object, std::int32_t(index));
    });
}

TEEEAuswahlbox* TEEEAuswahlbox::Add(const QString& caption, const QStringList& items,
                                    TFLGetter<std::int32_t> get, TFLSetter<std::int32_t> set) {
    auto* row = new TEEEAuswahlbox;
    row->Get = std::move(get);
    row->Set = std::move(set);
    row->Label->setText(EECaption(caption, kMaxCaption));
    // Filling the list applies nothing; the value shows once the row is loaded.
    const QSignalBlocker block(row->Combo);
    row->Combo->addItems(items);
    // Starts with no item selected.
    row->Combo->setCurrentIndex(-1);
    return row;
}

void TEEEAuswahlbox::LoadValue(TFLTarget& object) {
    std::int32_t index = -1;
    if (Get) Get(object, index);
    const QSignalBlocker block(Combo);
    // An index from the getter outside the list, or no getter at all, shows no selection instead
    // of a wrong item.
    Combo->setCurrentIndex(index >= 0 && index < Combo->count() ? index : -1);
}
