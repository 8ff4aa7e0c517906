/*
 * Implements three kinds of value rows: a combo box of values (fixed or also typed), a pair of
 * texts, and a secret. Each row's static Add stores the getter and setter functions that link it
 * to the edited object. LoadValue reads the object's text through the getter and shows it. Every
 * edit calls the setter on Target() and then asks Target() again. If an object is still there, the
 * row reloads from it, so it shows what the object kept rather than what was typed.
 */
#include "ui/uEEValues.h"

#include <QSignalBlocker>
#include <algorithm>

namespace {
QString QTextOf(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

// ---------------------------------------------------------------- value choice

TEEEWertAuswahl::TEEEWertAuswahl(bool editable)
    : Label(MakeEECaption(this)), Combo(new QComboBox(this)) {
    Combo->setGeometry(140, 6, 220, 28);
    Combo->setEditable(editable);
    // A typed value is taken, not added to the choices.
    Combo->setInsertPolicy(QComboBox::NoInsert);
    // activated comes from the user's choice of an item. An index of -1, or one past the end of
    // Values, is ignored, so only a listed value reaches the setter.
    connect(Combo, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= int(Values.size())) return;
        Apply(Values[std::size_t(index)]);
    });
    // Only an editable combo has a line edit. editingFinished hands the typed text, not an item,
    // to the setter.
    if (editable)
        connect(Combo->lineEdit(), &QLineEdit::editingFinished, this,
                [this] { Apply(Combo->currentText().toStdString()); });
}

// Get and Set are stored before the items are filled. The row shows no value until LoadValue is
// called.
TEEEWertAuswahl* TEEEWertAuswahl::Add(bool editable, std::vector<std::string> values,
                                      TEEValueGetter get, TEEValueSetter set) {
    auto* row = new TEEEWertAuswahl(editable);
    row->Get = std::move(get);
    row->Set = std::move(set);
    row->SetValues(std::move(values));
    return row;
}

// The values' own texts become the captions, so each item reads as the value it stands for.
void TEEEWertAuswahl::SetValues(std::vector<std::string> values) {
    Values = std::move(values);
    QStringList texts;
    for (const std::string& v : Values)
        texts << QTextOf(v);
    SetItems(texts);
}

// The number of items follows Values, not captions. Extra captions are dropped, and a missing
// caption falls back to the value's text. For example, Values {"7","8"} with captions {"seven"}
// gives the items "seven" and "8".
void TEEEWertAuswahl::SetItems(const QStringList& captions) {
    // New item texts keep the selection and the typed text, and apply nothing.
    const QSignalBlocker block(Combo);
    const int selected = Combo->currentIndex();
    const QString typed = Combo->isEditable() ? Combo->currentText() : QString();
    Combo->clear();
    for (std::size_t i = 0; i < Values.size(); ++i)
        Combo->addItem(i < std::size_t(captions.size()) ? captions[int(i)] : QTextOf(Values[i]));
    if (Combo->isEditable())
        Combo->setEditText(typed);
    else
        Combo->setCurrentIndex(selected < Combo->count() ? selected : -1);
}

// Without a getter the value is the empty string. Signals are blocked, so showing a value never
// calls the setter.
void TEEEWertAuswahl::LoadValue(TFLTarget& object) {
    std::string value;
    if (Get) Get(object, value);
    const QSignalBlocker block(Combo);
    if (Combo->isEditable()) {
        Combo->setEditText(QTextOf(value));
        // Clearing the modified flag keeps FinishEditing from writing back the text that was just
        // loaded.
        Combo->lineEdit()->setModified(false);
        return;
    }
    // Duplicate values select the first one. A value not among Values leaves the combo blank, and
    // the object is not changed.
    const auto at = std::find(Values.begin(), Values.end(), value);
    Combo->setCurrentIndex(at == Values.end() ? -1 : int(at - Values.begin()));
}

void TEEEWertAuswahl::FinishEditing() {
    // Only text typed since the last load is applied.
    if (Combo->isEditable() && Combo->lineEdit()->isModified())
        Apply(Combo->currentText().toStdString());
}

void TEEEWertAuswahl::Apply(const std::string& text) {
    TFLTarget* object = Target();
    // Without a target there is nothing to write to, and the row is not reloaded either.
    if (!object) return;
    if (Set) Set(*object, text);
    if (TFLTarget* still = Target()) LoadValue(*still);
}

// ---------------------------------------------------------------- text pair

TEEEZeichenPaar::TEEEZeichenPaar()
    : Label(MakeEECaption(this)), FirstEdit(MakeEEEdit(this, 140, 7, 150, 20)),
      SecondEdit(MakeEEEdit(this, 296, 7, 64, 20)) {
    // Each edit writes through its own setter. The reload afterwards refreshes both texts.
    connect(FirstEdit, &TEEEdit::Done, this, [this] { Apply(FirstEdit, Set1); });
    connect(SecondEdit, &TEEEdit::Done, this, [this] { Apply(SecondEdit, Set2); });
}

TEEEZeichenPaar* TEEEZeichenPaar::Add(TEEValueGetter get1, TEEValueSetter set1, TEEValueGetter get2,
                                      TEEValueSetter set2, bool trim) {
    auto* row = new TEEEZeichenPaar;
    row->Get1 = std::move(get1);
    row->Set1 = std::move(set1);
    row->Get2 = std::move(get2);
    row->Set2 = std::move(set2);
    row->Trim = trim;
    return row;
}

void TEEEZeichenPaar::LoadValue(TFLTarget& object) {
    std::string a, b;
    // A missing getter shows an empty text.
    if (Get1) Get1(object, a);
    if (Get2) Get2(object, b);
    FirstEdit->ShowText(QTextOf(a));
    SecondEdit->ShowText(QTextOf(b));
}

void TEEEZeichenPaar::Apply(TEEEdit* edit, const TEEValueSetter& set) {
    TFLTarget* object = Target();
    if (!object) return;
    // With Trim, " host " is stored as "host", and the reload shows the trimmed text.
    const QString text = Trim ? edit->text().trimmed() : edit->text();
    if (set) set(*object, text.toStdString());
    if (TFLTarget* still = Target()) LoadValue(*still);
}

// ---------------------------------------------------------------- password

TEEEPasswort::TEEEPasswort() : Label(MakeEECaption(this)), Edit(MakeEEEdit(this, 140, 7, 220, 20)) {
    Edit->setEchoMode(QLineEdit::Password);
    connect(Edit, &TEEEdit::Done, this, [this] {
        TFLTarget* object = Target();
        if (!object) return;
        if (Set) Set(*object, Edit->text().toStdString());
        // Once taken, the secret is not shown again, not even as dots of its length.
        if (TFLTarget* still = Target()) LoadValue(*still);
    });
}

TEEEPasswort* TEEEPasswort::Add(std::function<bool(TFLTarget&)> held, TEEValueSetter set) {
    auto* row = new TEEEPasswort;
    row->Held = std::move(held);
    row->Set = std::move(set);
    return row;
}

// The edit is always cleared. Note appears as the placeholder only when Held exists and reports a
// secret for this object.
void TEEEPasswort::LoadValue(TFLTarget& object) {
    Edit->ShowText(QString());
    Edit->setPlaceholderText(Held && Held(object) ? Note : QString());
}
