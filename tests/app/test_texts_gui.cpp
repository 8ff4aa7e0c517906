// SPDX-License-Identifier: GPL-3.0-or-later
// Declared texts: every one has a key of its own, and a change of language reaches every
// place that shows a text through the one notification.
#include "support/WindowFixture.h"

#include "app/uIconButton.h"
#include "app/uLangStrings.h"
#include "app/uLangUpdate.h"
#include "app/uPoCatalog.h"
#include "app/uRibbonButton.h"
#include "instruments/uQDElementTexts.h"
#include "instruments/uQDKinds.h"
#include "instruments/uQDNumericDisp.h"
#include "ui/uEERows.h"
#include "ui/uText.h"

#include "app/uAbout.h"
#include "app/uEditPage.h"
#include "app/uInterfacePage.h"
#include "ui/uPropertyEditor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <map>
#include <set>

using namespace quandor_test;

// googletest uses this overload to print a QString in quotes in failure messages instead of its
// raw bytes.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// set::insert returns false in .second for a key already seen, which catches a duplicate. Find
// returns the address of the declared text for a known key and nullptr for an unknown one.
TEST(Texts, EveryTextHasAKeyOfItsOwnAndAGermanDefault) {
    std::set<std::string> keys;
    for (const TText* t : TTexts::All()) {
        const std::string key = t->Key();
        EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
        // "unit.identifier" or "form.component.property", in lower case.
        EXPECT_NE(key.find('.'), std::string::npos) << key;
        EXPECT_EQ(QString::fromStdString(key).toLower().toStdString(), key);
        EXPECT_FALSE(t->German().isEmpty()) << key;
    }
    EXPECT_EQ(TTexts::Find("ulangstrings.sbuttonconnect"), &ulangstrings::sbuttonconnect);
    EXPECT_EQ(TTexts::Find("no.such.text"), nullptr);
}

TEST(PoCatalog, WhatIsWrittenReadsBackWithEscapesContextsAndLongTexts) {
    // The entries cover quotes, backslashes, tabs and newlines in both languages, two references
    // with a context and the fuzzy flag, and an empty translation with a non-ASCII German text.
    std::vector<TPoEntry> entries(3);
    entries[0] = {{"ulangstrings.shelpcons"},
                  "",
                  "Mit \"\\n\" umbrechen:\tA\nB\n",
                  "Break with \"\\n\":\tA\nB\n"};
    entries[1] = {{"a.one", "a.two"}, "a.one", "Ausgang", "Output", true};
    entries[2] = {{"b.x"}, "", "Höhe", ""};
    // The header given to WritePo does not come back as an entry, so exactly three entries are
    // read. Fields are compared one by one so a failure names both the field and the index.
    const std::vector<TPoEntry> read = ReadPo(WritePo("first line\nsecond line", "en", entries));
    ASSERT_EQ(read.size(), entries.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].References, entries[i].References) << i;
        EXPECT_EQ(read[i].Context, entries[i].Context) << i;
        EXPECT_EQ(read[i].Id, entries[i].Id) << i;
        EXPECT_EQ(read[i].Str, entries[i].Str) << i;
        EXPECT_EQ(read[i].Fuzzy, entries[i].Fuzzy) << i;
    }
}

TEST(PoCatalog, ReadingStopsAtTheFirstMalformedEntry) {
    // Each case pairs an input with the number of entries read before the first malformed one.
    // Entries that precede the fault are still returned.
    const struct {
        const char* text;
        std::size_t entries;
    } cases[] = {
        {"msgid \"A\"\nmsgstr \"a\"\n\nmsgid \"B\"\nmsgstr \"b\"\n", 2},
        {"msgid \"A\"\nmsgstr \"a\"\nmsgid \"B\"\n", 1},             // cut off
        {"msgid \"A\"\nmsgstr \"a\"\nmsgid \"B\nmsgstr \"b\"\n", 1}, // open quote
        {"msgid \"A\"\nmsgstr \"a\\q\"\n", 0},                       // unknown escape
        {"msgstr \"a\"\nmsgid \"A\"\n", 0},                          // no msgid first
        {"msgid \"A\"\nmsgstr \"a\"\nmsgfoo \"B\"\n", 1},            // unknown keyword
        {"\xef\xbb\xbf", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadPo(c.text).size(), c.entries) << c.text;
}

// A key match wins even when another entry shares the German text, so "y.out" gives "Exit". An
// unknown key falls back to the German text and finds the first such entry, "Output". Fuzzy
// entries and empty translations are never returned, not even by their own key.
TEST(PoCatalog, LookupByKeyThenByGermanTextSkippingGuessesAndGaps) {
    std::vector<TPoEntry> entries(4);
    entries[0] = {{"x.out"}, "x.out", "Ausgang", "Output"};
    entries[1] = {{"y.out"}, "y.out", "Ausgang", "Exit"};
    entries[2] = {{"z.guess"}, "", "Raten", "Guess", true};
    entries[3] = {{"z.gap"}, "", "Lücke", ""};
    const TPoCatalog catalog(entries);
    const struct {
        const char* key;
        const char* german;
        const char* expected; // nullptr: nothing found
    } cases[] = {
        {"y.out", "Ausgang", "Exit"},     {"x.out", "Ausgang", "Output"},
        {"new.key", "Ausgang", "Output"}, {"z.guess", "Raten", nullptr},
        {"z.gap", "Lücke", nullptr},      {"new.key", "Unbekannt", nullptr},
    };
    for (const auto& c : cases) {
        const std::string* found = catalog.Find(c.key, c.german);
        // Both sides become strings with "(none)" standing for nullptr, so a mismatch prints
        // readably.
        EXPECT_EQ(found ? found->c_str() : std::string("(none)"),
                  std::string(c.expected ? c.expected : "(none)"))
            << c.key;
    }
}

class Language : public WindowFixture {
protected:
    // Switches back to German after each test so the next test starts in that language.
    void TearDown() override {
        TLanguage::SetLanguage(QStringLiteral("de"));
        WindowFixture::TearDown();
    }
};

TEST_F(Language, ASwitchReachesPagesPalettesPropertyPagesAndBack) {
    auto* d = new TQDNumericDisp(TSheet::Current());
    // Saves the German caption now, to compare with after switching back.
    const QString connect = ulangstrings::sbuttonconnect;
    // A catalogue would set them; here three texts take other words.
    const std::map<std::string, QString> words = {
        {ulangstrings::sbuttonconnect.Key(), QStringLiteral("Connect")},
        {KindRow(ikNumericDisp).Caption.Key(), QStringLiteral("Numeric display")},
        {uqdcontrols::sname.Key(), QStringLiteral("Name (en)")}};
    // The lambda returns a word for the three keys in words and nullptr for every other text.
    TTexts::Translate([&words](const TText& t) -> const QString* {
        const auto it = words.find(t.Key());
        return it == words.end() ? nullptr : &it->second;
    });
    // Translate only sets the words; the notification pushes them into ribbon captions, the
    // console button, the tool tip, the palette action and the property rows.
    TTexts::NotifyChanged();
    EXPECT_EQ(form->RunPage->ButtonConnect->Caption(), QStringLiteral("Connect"));
    EXPECT_EQ(form->ConsolePage->ButtonConnect2->Caption(), QStringLiteral("Connect"));
    EXPECT_EQ(form->ButtonFWConnect->toolTip(), QStringLiteral("Connect"));
    EXPECT_EQ(form->EditPage->PaletteAction(ikNumericDisp)->text(),
              QStringLiteral("Numeric display"));
    // The row at index 2 is expected to be the name row; dynamic_cast returns nullptr if it is of
    // another type.
    auto* nameRow = dynamic_cast<TEEEZeichenUAuswahl*>(d->GetPropertyListing()->Rows.at(2));
    ASSERT_NE(nameRow, nullptr);
    EXPECT_EQ(nameRow->Label->text(), QStringLiteral("Name (en)"));

    // Switching to "de" replaces the three words with their German defaults in every place checked
    // before.
    TLanguage::SetLanguage(QStringLiteral("de"));
    EXPECT_EQ(TLanguage::Current(), QStringLiteral("de"));
    EXPECT_EQ(form->RunPage->ButtonConnect->Caption(), connect);
    EXPECT_EQ(form->EditPage->PaletteAction(ikNumericDisp)->text(),
              QStringLiteral("Numerische Anzeige"));
    EXPECT_EQ(nameRow->Label->text(), QStringLiteral("Name"));
}

TEST_F(Language, AnOpenPropertyPageIsClosedByASwitch) {
    auto* d = new TQDNumericDisp(TSheet::Current());
    SelectPage(piEdit);
    TQDElement::ShowPropertyPage(d);
    ASSERT_TRUE(TPropertyEditor::PanelVisible());
    // The property panel is closed by the switch; the test does not check whether the language
    // actually changed.
    TLanguage::SetLanguage(QStringLiteral("de"));
    EXPECT_FALSE(TPropertyEditor::PanelVisible());
}

// Every text a user can read in root and what is shown in it: captions, labels, items of
// choices, memos, table headings, tool tips and the items of its menus.
QStringList ReadableTexts(QWidget* root) {
    QStringList out;
    // Blank or whitespace-only strings are not collected.
    const auto add = [&out](const QString& s) {
        if (!s.trimmed().isEmpty()) out << s;
    };
    add(root->windowTitle());
    // findChildren does not return root itself, so root is prepended to include its own tool tip
    // and texts.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // isVisible is false when the widget or any ancestor is hidden, so texts on pages not on
        // show are skipped.
        if (!w->isVisible()) continue;
        add(w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) add(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(g->title());
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) add(e->toPlainText());
        if (auto* e = qobject_cast<QTextEdit*>(w)) add(e->toPlainText());
        if (auto* r = qobject_cast<TRibbonButton*>(w)) add(r->Caption());
        if (auto* t = qobject_cast<TTabElement*>(w)) add(t->Caption());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(c->itemText(i));
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int i = 0; i < v->model()->columnCount(); ++i)
                add(v->model()->headerData(i, Qt::Horizontal).toString());
    }
    // Menus are collected regardless of visibility, because a menu is hidden until it opens.
    for (QMenu* m : root->findChildren<QMenu*>()) {
        add(m->title());
        for (QAction* a : m->actions())
            add(a->text());
    }
    return out;
}

// Walks the window as a user would: every page, every kind's property page, the sheet
// background page, the channel table and the about box; returns what each view shows and
// leaves a picture of it for looking at by hand.
class LanguageViews : public Language {
protected:
    // Clicks each of the four add-port buttons once, so each port kind has a box on the interface
    // page.
    void SetUp() override {
        Language::SetUp();
        // One port of each kind, so that the interface page shows their boxes.
        for (TRibbonButton* add :
             {form->InterfacePage->ButtonSerial, form->InterfacePage->ButtonUDP,
              form->InterfacePage->ButtonTCP, form->InterfacePage->ButtonMQTT})
            emit add->clicked();
        Process();
    }

    std::map<QString, QStringList> Views(const QString& language) {
        std::map<QString, QStringList> views;
        // Processes pending events before reading, so texts and the screenshot reflect the latest
        // switch.
        const auto take = [&](const QString& name, QWidget* w) {
            Process();
            views[name] = ReadableTexts(w);
            SaveScreenshot(w, QStringLiteral("language_%1_%2").arg(language, name));
        };
        const char* pages[] = {"run", "edit", "console", "terminal", "interface"};
        // Indexes pages[] by page id, so the ids from piRun to piInterface must be 0 to 4 in this
        // order.
        for (int page = piRun; page <= piInterface; ++page) {
            SelectPage(page);
            take(QLatin1String(pages[page]), form.get());
        }
        // Each port kind's settings.
        TInterfaceSheet* ports = form->InterfacePage->Sheet();
        // The selected box is restored afterwards, so every call leaves the interface page as it
        // found it.
        TPortBox* selected = ports->SelectedBox();
        for (std::size_t i = 0; i < ports->Boxes().size(); ++i) {
            ports->SelectBox(ports->Boxes()[i]);
            take(QStringLiteral("port%1").arg(i), form.get());
        }
        ports->SelectBox(selected);
        SelectPage(piEdit);
        // Each kind gets a temporary instrument whose property page is shown, read and hidden
        // before the instrument is deleted. Each view is named by the kind's SetName in lower
        // case.
        for (const TKindRow& row : KindTable()) {
            TQDElement* e = TQDElement::CreateKind(row.Kind, TSheet::Current());
            TQDElement::ShowPropertyPage(e);
            take(QString::fromLatin1(row.SetName).toLower(), form.get());
            TPropertyEditor::HideProperties();
            delete e;
        }
        emit form->EditPage->ButtonHintergrund->clicked();
        take(QStringLiteral("background"), form.get());
        emit form->EditPage->ButtonKanalliste->clicked();
        take(QStringLiteral("channels"), form.get());
        TPropertyEditor::HideProperties();
        // The about box is its own window, so it is shown and read by itself rather than through
        // the form.
        form->About->show();
        take(QStringLiteral("about"), form->About);
        form->About->hide();
        SelectPage(piRun);
        return views;
    }
};

// For each language: switch, collect German texts that must not remain, check that no view shows
// them, check that switching to the same language again changes no view, then switch back and
// require every German view to be exactly as before.
TEST_F(LanguageViews, EveryReadableTextIsTranslatedAndSwitchingBackRestoresTheGerman) {
    const std::map<QString, QStringList> german = Views(QStringLiteral("de"));
    for (const char* code : {"en", "zh"}) {
        const QString language = QLatin1String(code);
        TLanguage::SetLanguage(language);
        // German texts that have a translation of their own: none of them may still be
        // on show (a German word that is also some translation does not count).
        std::set<QString> translated, untranslatedGerman;
        // Collects every text as it reads now. A German word that some other text now reads is not
        // counted. For example, "Ausgang" translated as "Output" counts only if no current text
        // reads "Ausgang".
        for (const TText* t : TTexts::All())
            translated.insert(t->Text());
        for (const TText* t : TTexts::All())
            if (t->Text() != t->German() && !translated.count(t->German()))
                untranslatedGerman.insert(t->German());
        // More than half of all texts must count; otherwise no catalogue took effect and the check
        // below would pass trivially.
        EXPECT_GT(untranslatedGerman.size(), TTexts::All().size() / 2) << code;
        const std::map<QString, QStringList> translatedViews = Views(language);
        for (const auto& [view, texts] : translatedViews)
            for (const QString& text : texts)
                EXPECT_FALSE(untranslatedGerman.count(text))
                    << code << " " << view.toStdString() << ": " << text.toStdString();
        // The same language again changes nothing.
        TLanguage::SetLanguage(language);
        EXPECT_EQ(Views(language), translatedViews) << code;

        TLanguage::SetLanguage(QStringLiteral("de"));
        const std::map<QString, QStringList> back = Views(QStringLiteral("de"));
        for (const auto& [view, texts] : german)
            EXPECT_EQ(back.at(view), texts) << "after " << code << ": " << view.toStdString();
    }
}

TEST(Fonts, ChineseHasAFontWithItsGlyphs) {
    // At least one installed font family must support the Simplified Chinese writing system.
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
}
