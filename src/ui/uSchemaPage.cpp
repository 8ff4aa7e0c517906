// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uSchemaPage.h"

#include "project/uSchema.h"
#include "ui/uEERows.h"
#include "ui/uText.h"

#include <QSignalBlocker>
#include <algorithm>
#include <set>
#include <vector>

QString SchemaText(const std::string& key) {
    // An empty key or an unknown one gives an empty string.
    const TText* text = key.empty() ? nullptr : TTexts::Find(key);
    return text ? text->Text() : QString();
}

namespace {

using TCaptionSetter = std::function<void()>;

void SetCaption(QLabel* label, const QString& text) {
    label->setText(EECaption(text, TEEEintrag::kMaxCaption));
}

// A check box is at least as wide as its caption needs, so a translation is not cut.
void SetCheckCaption(QCheckBox* check, const QString& text) {
    check->setText(EECaption(text, TEEEintrag::kMaxCaption));
    // Some room to spare: the font the window shows it in may be a little wider than the
    // one it is measured in here, before the row is on the page.
    check->resize(
        std::max(60, check->sizeHint().width() + 3 * check->fontMetrics().averageCharWidth()),
        check->height());
}

QString ItemText(const TSetting& s, std::size_t i) {
    // An index past the items gives an empty text.
    return i < s.Items.size() ? SchemaText(s.Items[i]) : QString();
}

// The caption of number n of s: its text, its suffix, and the number of a family.
QString CaptionOf(const TSetting& s, int n) {
    // Example: caption "Kanal %1" with CaptionNumber 2, suffix ":" and family number 3 gives
    // "Kanal 2: (=3)".
    QString caption = SchemaText(s.Caption);
    if (s.CaptionNumber != 0) caption = caption.arg(s.CaptionNumber);
    caption += QString::fromStdString(s.Suffix);
    if (s.IsFamily) caption += QStringLiteral(" (=%1)").arg(n);
    return caption;
}

template <class V> const TSettingAccess<V>& AccessOf(const TSetting& s) {
    // When Access holds a different type, std::get throws std::bad_variant_access.
    return std::get<TSettingAccess<V>>(s.Access);
}

// A setting of text or whole numbers read and written as text. A number is taken when it is
// digits only and fits; anything else leaves the setting as it is.
std::pair<TEEValueGetter, TEEValueSetter> TextAccessOf(const TSetting& s, int n) {
    if (s.Type == stString)
        return {AccessOf<std::string>(s).GetterAt(n), AccessOf<std::string>(s).SetterAt(n)};
    // Every setting that is not text is read as a 32-bit integer; its getter gives decimal text,
    // so -5 becomes "-5".
    TFLGetter<std::int32_t> get = AccessOf<std::int32_t>(s).GetterAt(n);
    TFLSetter<std::int32_t> set = AccessOf<std::int32_t>(s).SetterAt(n);
    return {[get](TFLTarget& t, std::string& text) {
                std::int32_t v = 0;
                get(t, v);
                text = std::to_string(v);
            },
            [set](TFLTarget& t, const std::string& text) {
                std::int32_t v = 0;
                if (TEEInt::Parse(QString::fromStdString(text), v)) set(t, v);
            }};
}

// Adds the row of number n of s to the page under construction; returns how it takes
// its captions.
TCaptionSetter AddRow(const TSchema& schema, const TSetting& s, int n, TEEEintrag*& made) {
    // A setting placed beside s; when there is one, the row gains a check box bound to it.
    const TSetting* flag = schema.FlagBeside(s.Key);
    TCaptionSetter caption;
    // For rows whose only caption is their label; the caption lambdas refer to the setting by
    // reference, relying on the schema outliving the page.
    auto plain = [&](auto* row) {
        made = row;
        caption = [row, &s, n] { SetCaption(row->Label, CaptionOf(s, n)); };
    };
    switch (s.Row) {
    case srText:
        if (flag) {
            const auto& text = AccessOf<std::string>(s);
            const auto& f = AccessOf<bool>(*flag);
            auto* row = TEEEZeichenUAuswahl::Add(QString(), QString(), text.GetterAt(n),
                                                 text.SetterAt(n), f.GetterAt(n), f.SetterAt(n));
            made = row;
            caption = [row, &s, flag, n] {
                SetCaption(row->Label, CaptionOf(s, n));
                SetCheckCaption(row->Check, ItemText(*flag, 0));
            };
        } else {
            const auto& a = AccessOf<std::string>(s);
            plain(TEEEZeichenfeld::Add(QString(), a.GetterAt(n), a.SetterAt(n)));
        }
        break;
    case srInput:
    case srOutput: {
        const auto& a = AccessOf<std::string>(s);
        const bool input = s.Row == srInput;
        // A formula row is captioned by its kind unless the setting names a caption.
        auto label = [&s, n, input] {
            if (!s.Caption.empty()) return CaptionOf(s, n);
            return input ? upropertyeditor::sinput.Text() : upropertyeditor::soutput.Text();
        };
        if (flag) {
            const auto& f = AccessOf<bool>(*flag);
            // Both row types are handled through the shared base, so one caption lambda serves
            // inputs and outputs.
            TEEEZeichenUAuswahl* row =
                input ? static_cast<TEEEZeichenUAuswahl*>(TEEEEingangUAuswahl::Add(
                            a.GetterAt(n), a.SetterAt(n), f.GetterAt(n), f.SetterAt(n)))
                      : TEEEAusgangUAuswahl::Add(a.GetterAt(n), a.SetterAt(n), f.GetterAt(n),
                                                 f.SetterAt(n));
            made = row;
            caption = [row, label, flag] {
                SetCaption(row->Label, label());
                // A flag without items is captioned with the editor's own "show" text.
                SetCheckCaption(row->Check, flag->Items.empty() ? upropertyeditor::sshow.Text()
                                                                : ItemText(*flag, 0));
            };
        } else if (input) {
            auto* row = TEEEEingang::Add(a.GetterAt(n), a.SetterAt(n));
            made = row;
            caption = [row, label] { SetCaption(row->Label, label()); };
        } else {
            auto* row = TEEEAusgang::Add(a.GetterAt(n), a.SetterAt(n));
            made = row;
            caption = [row, label] { SetCaption(row->Label, label()); };
        }
        break;
    }
    case srFileName: {
        const auto& a = AccessOf<std::string>(s);
        plain(TEEEDateiauswahl::Add(QString(), a.GetterAt(n), a.SetterAt(n)));
        break;
    }
    case srPictureFile: {
        const auto& a = AccessOf<std::string>(s);
        plain(TEEEBildDatei::Add(QString(), a.GetterAt(n), a.SetterAt(n)));
        break;
    }
    case srCheck: {
        const auto& a = AccessOf<bool>(s);
        auto* row = TEEEAuswahlFeld::Add(QString(), QString(), a.GetterAt(n), a.SetterAt(n));
        made = row;
        caption = [row, &s, n] {
            SetCaption(row->Label, CaptionOf(s, n));
            SetCheckCaption(row->Check, ItemText(s, 0));
        };
        break;
    }
    case srInteger: {
        const auto& a = AccessOf<std::int32_t>(s);
        plain(TEEEIntFeld::Add(QString(), a.GetterAt(n), a.SetterAt(n)));
        break;
    }
    case srReal: {
        const auto& a = AccessOf<double>(s);
        plain(TEEERealFeld::Add(QString(), a.GetterAt(n), a.SetterAt(n)));
        break;
    }
    case srIntPair: {
        const auto& a = AccessOf<std::int32_t>(s);
        auto* row = TEEEIntPaar::Add(QString(), QString(), QString(), a.GetterAt(n), a.SetterAt(n),
                                     s.AccessY.GetterAt(n), s.AccessY.SetterAt(n));
        made = row;
        caption = [row, &s, n] {
            SetCaption(row->Label, CaptionOf(s, n));
            row->FirstLabel->setText(EECaption(ItemText(s, 0), TEEEintrag::kMaxShortCaption));
            row->SecondLabel->setText(EECaption(ItemText(s, 1), TEEEintrag::kMaxShortCaption));
        };
        if (s.Editable)
            row->Adapt = [row, editable = s.Editable](TFLTarget& t) {
                // A bit mask: bit 1 enables the first field, bit 2 the second; for example 2
                // disables the first and enables the second.
                const int free = editable(t);
                row->FirstEdit->setEnabled(free & 1);
                row->SecondEdit->setEnabled(free & 2);
            };
        break;
    }
    case srRealPair: {
        const TSetting* second = schema.Find(s.SecondKey);
        // Without its second setting no row is made, so made stays null and the caption stays
        // empty.
        if (!second) break;
        const auto& a = AccessOf<double>(s);
        const auto& b = AccessOf<double>(*second);
        auto* row = TEEERealPaar::Add(QString(), QString(), QString(), a.GetterAt(n), a.SetterAt(n),
                                      b.GetterAt(n), b.SetterAt(n));
        made = row;
        caption = [row, &s, n] {
            SetCaption(row->Label, CaptionOf(s, n));
            row->FirstLabel->setText(EECaption(ItemText(s, 0), TEEEintrag::kMaxShortCaption));
            row->SecondLabel->setText(EECaption(ItemText(s, 1), TEEEintrag::kMaxShortCaption));
        };
        break;
    }
    case srTwoNumbers: {
        const TSetting* second = schema.Find(s.SecondKey);
        if (!second) break;
        auto both = [&](auto* row) {
            made = row;
            caption = [row, &s, n] {
                SetCaption(row->Label, CaptionOf(s, n));
                SetCaption(row->SecondLabel, ItemText(s, 0));
            };
        };
        if (s.Type == stReal) {
            const auto& a = AccessOf<double>(s);
            const auto& b = AccessOf<double>(*second);
            both(TEEERealDoppel::Add(QString(), QString(), a.GetterAt(n), a.SetterAt(n),
                                     b.GetterAt(n), b.SetterAt(n)));
        } else {
            const auto& a = AccessOf<std::int32_t>(s);
            const auto& b = AccessOf<std::int32_t>(*second);
            both(TEEEIntDoppel::Add(QString(), QString(), a.GetterAt(n), a.SetterAt(n),
                                    b.GetterAt(n), b.SetterAt(n)));
        }
        break;
    }
    case srColor: {
        const auto& a = AccessOf<TColor>(s);
        plain(TEEEFarbe::Add(QString(), a.GetterAt(n), a.SetterAt(n)));
        break;
    }
    case srFont: {
        const auto& a = AccessOf<TFontSpec>(s);
        plain(TEEEFont::Add(QString(), a.GetterAt(n), a.SetterAt(n)));
        break;
    }
    case srChoice: {
        const auto& a = AccessOf<std::int32_t>(s);
        auto* row = TEEEAuswahlbox::Add(QString(), {}, a.GetterAt(n), a.SetterAt(n));
        made = row;
        caption = [row, &s, n] {
            SetCaption(row->Label, CaptionOf(s, n));
            // New item texts keep the selection and apply nothing.
            const QSignalBlocker block(row->Combo);
            const int selected = row->Combo->currentIndex();
            row->Combo->clear();
            for (std::size_t i = 0; i < s.Items.size(); ++i)
                row->Combo->addItem(ItemText(s, i));
            // A selection past the new count becomes -1: selection 4 in a list now holding 3 items
            // shows none.
            row->Combo->setCurrentIndex(selected < row->Combo->count() ? selected : -1);
        };
        break;
    }
    case srValueChoice:
    case srEditChoice: {
        const auto [get, set] = TextAccessOf(s, n);
        auto* row = TEEEWertAuswahl::Add(s.Row == srEditChoice, s.Values, get, set);
        made = row;
        caption = [row, &s, n] {
            SetCaption(row->Label, CaptionOf(s, n));
            // Without items the row keeps the value list it was given at Add.
            if (s.Items.empty()) return;
            QStringList items;
            // An item that names no declared text is shown as it is (a stop bit count).
            for (std::size_t i = 0; i < s.Items.size(); ++i) {
                const QString text = ItemText(s, i);
                items << (text.isEmpty() ? QString::fromStdString(s.Items[i]) : text);
            }
            row->SetItems(items);
        };
        break;
    }
    case srTextPair: {
        const TSetting* second = schema.Find(s.SecondKey);
        if (!second) break;
        const auto [get1, set1] = TextAccessOf(s, n);
        const auto [get2, set2] = TextAccessOf(*second, n);
        auto* row = TEEEZeichenPaar::Add(get1, set1, get2, set2, s.Trim);
        // The row also knows the file key of the second value at the same number.
        row->SecondKey = second->KeyAt(n);
        made = row;
        caption = [row, &s, n] {
            SetCaption(row->Label, CaptionOf(s, n));
            row->FirstEdit->setToolTip(ItemText(s, 0));
            row->SecondEdit->setToolTip(ItemText(s, 1));
        };
        break;
    }
    case srPassword: {
        // The row has no getter; it receives s.Held together with the setter.
        auto* row = TEEEPasswort::Add(s.Held, AccessOf<std::string>(s).SetterAt(n));
        made = row;
        caption = [row, &s, n] {
            SetCaption(row->Label, CaptionOf(s, n));
            row->Note = ItemText(s, 0);
        };
        break;
    }
    case srNone:
    case srBeside:
        break;
    }
    // These apply to every kind of row that was made; when no row was made, nothing here runs.
    if (made) made->Key = s.KeyAt(n);
    if (made && s.IsFamily) made->Index = n;
    if (made && s.Used) made->Shown = [used = s.Used, n](TFLTarget& t) { return used(t, n); };
    if (made && s.Enabled)
        made->Adapt = [row = made, adapt = made->Adapt, enabled = s.Enabled, n](TFLTarget& t) {
            if (adapt) adapt(t);
            row->setEnabled(enabled(t, n));
        };
    return caption;
}

// The settings with rows, in the page's order: by group, then by order, then as described.
std::vector<const TSetting*> RowsInOrder(const TSchema& schema) {
    std::vector<const TSetting*> rows;
    for (const TSetting& s : schema.Settings)
        if (s.Row != srNone && s.Row != srBeside) rows.push_back(&s);
    // A stable sort keeps declaration order among settings of equal group and order.
    std::stable_sort(rows.begin(), rows.end(), [](const TSetting* a, const TSetting* b) {
        return a->Group != b->Group ? a->Group < b->Group : a->Order < b->Order;
    });
    return rows;
}

} // namespace

TSchemaRows BuildSchemaRows(const TSchema& schema, QWidget* holder,
                            std::function<TFLTarget*()> target) {
    TSchemaRows made;
    // Rows go into holder with the row position back at 0; any page under construction is dropped.
    TPropertyEditor::BuildRowsInto(holder);
    TEEETitel* title = TEEETitel::Add(QString());
    made.Rows.push_back(title);
    made.Captions.push_back(
        [title, &schema] { SetCaption(title->Label, SchemaText(schema.Title)); });
    for (const TSetting* s : RowsInOrder(schema)) {
        for (int n = s->FirstIndex(); n <= s->LastIndex(); ++n) {
            TEEEintrag* row = nullptr;
            TCaptionSetter caption = AddRow(schema, *s, n, row);
            if (!row) continue;
            // Each row acts on the object that target gives, not on the editor's edited object.
            row->TargetOf = target;
            made.Rows.push_back(row);
            if (caption) made.Captions.push_back(std::move(caption));
        }
    }
    // Clearing the holder keeps rows made later from landing in it.
    TPropertyEditor::BuildRowsInto(nullptr);
    for (const TCaptionSetter& caption : made.Captions)
        caption();
    return made;
}

TEEListing* BuildSchemaPage(const TSchema& schema) {
    // A page that exists already is only recaptioned.
    if (TEEListing* page = TEEListing::Find(schema.Name)) {
        page->Recaption();
        return page;
    }
    TEEListing* page = TEEListing::Create(schema.Name);
    if (!page) return nullptr;
    // Each caption is applied at once and kept for a language switch; a row that produced no
    // caption is skipped.
    auto keep = [page](TCaptionSetter caption) {
        if (!caption) return;
        caption();
        page->CaptionSetters.push_back(std::move(caption));
    };
    TEEETitel* title = TEEETitel::Add(QString());
    keep([title, &schema] { SetCaption(title->Label, SchemaText(schema.Title)); });
    TEEELinie::Add();
    // std::set keeps the groups in ascending order, each once.
    std::set<int> groups;
    for (const TSetting& s : schema.Settings)
        if (s.Row != srNone && s.Row != srBeside) groups.insert(s.Group);
    for (int group : groups) {
        std::vector<const TSetting*> rows;
        for (const TSetting& s : schema.Settings)
            if (s.Group == group && s.Row != srNone && s.Row != srBeside) rows.push_back(&s);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TSetting* a, const TSetting* b) { return a->Order < b->Order; });
        for (const TSetting* row : rows) {
            const TSetting& s = *row;
            // The range is inclusive; when LastIndex is below FirstIndex the setting adds no row.
            for (int n = s.FirstIndex(); n <= s.LastIndex(); ++n) {
                TEEEintrag* made = nullptr;
                keep(AddRow(schema, s, n, made));
            }
        }
        // A line closes each group, so groups are separated from each other and from a
        // description.
        TEEELinie::Add();
    }
    if (!schema.Description.empty()) {
        TEEEBeschreibung* description = TEEEBeschreibung::Add(schema.DescriptionHeight, QString());
        keep([description, &schema] {
            description->Memo->setPlainText(SchemaText(schema.Description));
        });
        TEEELinie::Add();
    }
    // EndBuild sizes the content, hides the box and ends the build.
    page->EndBuild();
    return page;
}
