// SPDX-License-Identifier: GPL-3.0-or-later
// What every instrument kind shares, in one table: its row in the table of kinds, every
// entry of its set through the file, its clone, and its creation from the palette. A new
// kind adds a row here.
#include "support/WindowFixture.h"

#include "instruments/uQDKinds.h"
#include "project/uFileLoader.h"
#include "project/uFileLoaderText.h"
#include "project/uSchema.h"
#include "ui/uEERows.h"
#include "workspace/uEditMode.h"

#include <set>
#include <sstream>

using namespace quandor_test;

namespace {

// Splits at each newline and drops the newline itself; a final newline adds no empty line, so
// "A\nB\n" gives the two lines "A" and "B".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One row of the table. The section must be the exact text that saving writes, because the tests
// compare it byte for byte, header line included.
struct KindCase {
    TInstrumentKind kind;
    // The kind's section with a value other than the default in every entry, in file order.
    const char* section;
};

// Each TEST_P below runs once for every KindCase given to INSTANTIATE_TEST_SUITE_P at the end of
// the file.
class Kinds : public WindowFixture, public ::testing::WithParamInterface<KindCase> {
protected:
    // The section of the current sheet's instruments, from the kind's header on.
    std::string SavedSection() {
        // Saves the whole current sheet as text and cuts it at the first line equal to the kind's
        // SetName. The result runs from that header to the end of the text, so it holds everything
        // saved after the header too. If no header is found, the whole text comes back, so a
        // failed comparison shows all of it.
        CurrentSheetProject project;
        const std::string text = TFileLoad::SaveText(project);
        const std::size_t at = text.find(KindRow(GetParam().kind).SetName + std::string("\n"));
        return at == std::string::npos ? text : text.substr(at);
    }
    // Loads the row's section into the current sheet and returns its first element, or nullptr
    // when loading produced none; callers assert on that before going on.
    TQDElement* LoadOne() {
        TFileLoad::LoadText(GetParam().section);
        const auto& elements = TSheet::Current()->Elements();
        return elements.empty() ? nullptr : elements.front();
    }
};

// Creates an instrument with its defaults and saves it to learn the default lines. It then loads
// the table's section, requires the saved text to equal it, and requires that the table be
// complete and free of default values.
TEST_P(Kinds, EveryEntryMakesTheRoundTripThroughTheFile) {
    const KindCase c = GetParam();
    // The instrument is made with default values only, so that its saved lines can later be
    // compared with the table's lines key by key.
    ASSERT_NE(TQDElement::CreateKind(c.kind, TSheet::Current()), nullptr);
    const std::vector<std::string> defaults = Lines(SavedSection());
    // The sheet is emptied so that the loaded instrument becomes the front element and the only
    // section that saving writes.
    TSheet::Current()->DeleteElements();

    TQDElement* e = LoadOne();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Kind(), c.kind);
    // Exact equality: the order of keys, their spelling and every value must all come back as the
    // table has them.
    EXPECT_EQ(SavedSection(), c.section);
    // The table holds every entry that this instrument writes (some entries are written
    // only in some modes), and none at its default value.
    const std::vector<std::string> given = Lines(c.section);
    // WrittenFor gives a count for each entry, and the counts are summed. The header line accounts
    // for the +1: a header with 14 entry lines makes 15 lines and needs 14 written entries.
    std::size_t written = 0;
    for (const auto& entry : e->EntrySet->Entries)
        written += entry->WrittenFor(*e);
    ASSERT_EQ(given.size(), written + 1);
    // The loop starts at 1 to skip the header line.
    for (std::size_t i = 1; i < given.size(); ++i) {
        // The key keeps its trailing space, so "source " matches a default "source \"...\"" line
        // but not a "source1 \"...\"" line. A line with no space would give npos+1, which is 0,
        // and an empty key that matches every default line.
        const std::string key = given[i].substr(0, given[i].find(' ') + 1);
        for (const std::string& d : defaults) {
            // A table key that has no default line is not compared, since no default was written
            // for it.
            if (d.starts_with(key)) {
                EXPECT_NE(given[i], d) << "default value in the table";
            }
        }
    }
}

// Loads the table's section, clones the element and deletes the original. What is saved then must
// be the table's section with only the position moved to 0,0.
TEST_P(Kinds, ACloneCarriesEveryEntryToTheTopLeft) {
    TQDElement* original = LoadOne();
    ASSERT_NE(original, nullptr);
    TQDElement* copy = original->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Kind(), GetParam().kind);
    EXPECT_EQ(copy->pos(), QPoint(0, 0));
    // The original is deleted so that the header SavedSection finds, and everything after it,
    // belongs to the copy alone.
    delete original;
    std::vector<std::string> expected = Lines(GetParam().section);
    // Only the position line differs; every other entry must be carried over unchanged.
    for (std::string& line : expected)
        if (line.starts_with("position ")) line = "position x=0 y=0";
    EXPECT_EQ(Lines(SavedSection()), expected);
}

// Checks the palette: the kind's action sits in the menu of its group and shows the row's caption
// and a picture. Triggering it and pressing Return places an instrument whose set, page and edit
// handle the test then inspects.
TEST_P(Kinds, ThePaletteMakesOneWithItsPageAndHandle) {
    const TKindRow& row = KindRow(GetParam().kind);
    SelectPage(piEdit);
    // The menu comes from the row's group and the action from the row's kind, so a row with the
    // wrong group fails the contains check.
    QMenu* palette = form->EditPage->Palette(row.Group);
    QAction* item = form->EditPage->PaletteAction(row.Kind);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(palette->actions().contains(item));
    EXPECT_EQ(item->text(), row.Caption.Text());
    EXPECT_FALSE(item->icon().isNull());
    // Enabled is checked only after aboutToShow has been emitted, as it is when the menu opens.
    emit palette->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    Key(TSheet::Current(), Qt::Key_Return); // into view, where nothing stands
    // Process runs the pending events, so the placed instrument exists before the sheet is read.
    Process();

    ASSERT_FALSE(TSheet::Current()->Elements().empty());
    TQDElement* e = TSheet::Current()->Elements().front();
    EXPECT_EQ(e->Kind(), row.Kind);
    EXPECT_EQ(e->pos(), QPoint(0, 0));
    ASSERT_NE(e->EntrySet, nullptr);
    EXPECT_EQ(e->EntrySet->Name, row.SetName);
    TEEListing* page = e->GetPropertyListing();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->Rows.empty());
    // The first row of the property page must be a TEEETitel.
    EXPECT_NE(dynamic_cast<TEEETitel*>(page->Rows.front()), nullptr);
    ASSERT_NE(e->EditComp, nullptr);
    // The edit handle must cover exactly the instrument's own rectangle.
    EXPECT_EQ(e->EditComp->geometry(), e->geometry());
}

// ---------------------------------------------------------------- the schema

// A value other than now for a setting of s, in the file's form, within its limits.
std::string OtherValue(const TSetting& s, const std::string& now) {
    // Every case returns text in file form that LoadValue can take and ValueText writes back
    // unchanged, as the caller checks.
    switch (s.Type) {
    // If the text cannot be read, v stays 0. The value becomes Max when there is one and v is not
    // already at it; otherwise it becomes Min when there is one; otherwise v+3. With Max 10: "4"
    // gives 10. With Max 10 and Min 1: "10" gives 1. With no limits: "4" gives 7.
    case stInteger: {
        std::int32_t v = 0;
        fltext::ReadInteger(now, v);
        std::int32_t other = v + 3;
        if (s.Max && v != std::int32_t(*s.Max))
            other = std::int32_t(*s.Max);
        else if (s.Min)
            other = std::int32_t(*s.Min);
        std::string text;
        fltext::WriteInteger(text, other);
        return text;
    }
    // No limits are applied to reals; a value of 2.5 becomes 4.
    case stReal: {
        double v = 0;
        fltext::ReadReal(now, v);
        std::string text;
        fltext::WriteReal(text, v + 1.5);
        return text;
    }
    // Any text other than "true" gives "true", so the result differs from the current text.
    case stBool:
        return now == "true" ? "false" : "true";
    // The two fixed colours alternate, so the result always differs from the current one.
    case stColor:
        return now == "$00123456" ? "$00654321" : "$00123456";
    // Settings shown in an srInput or srOutput row get one pair of alternating texts, and all
    // other strings get another pair. Each pair alternates, so the new value always differs from
    // the current one.
    case stString:
        if (s.Row == srInput || s.Row == srOutput) return now == "\"#7*2\"" ? "\"#8\"" : "\"#7*2\"";
        return now == "\"Nr 7\"" ? "\"Nr 8\"" : "\"Nr 7\"";
    case stFont:
        return "name=\"DejaVu Sans Mono\" size=13 color=$0000AA00 style=italic";
    // Takes the next name and wraps at the end: with three names, index 2 gives Names[0]. If the
    // text cannot be read, index stays 0 and Names[1] is returned.
    case stEnum: {
        std::int32_t index = 0;
        fltext::ReadEnum(now, s.Names, index);
        return s.Names[std::size_t(index + 1) % s.Names.size()];
    }
    case stIntXY:
        return now == "x=37 y=41" ? "x=38 y=42" : "x=37 y=41";
    }
    // Reached only for a type that no case above handles; the value is then left as it is.
    return now;
}

// Returns the entry's current value in file form, the part of a saved line after the key.
std::string ValueText(TFLEintrag& entry, TFLTarget& target) {
    std::string text;
    entry.ValueToText(target, text);
    return text;
}

// What a row shows, in the file's form; the row of a text shows it in quotes.
std::string Shown(TEEEintrag* row) {
    // Text rows are wrapped in double quotes so that they compare equal with the quoted strings in
    // the file.
    auto quoted = [](const QString& t) { return "\"" + t.toStdString() + "\""; };
    // The casts are tried in order, and the first one that matches decides the form.
    if (auto* r = dynamic_cast<TEEEFarbe*>(row)) return r->Edit->text().toStdString();
    if (auto* r = dynamic_cast<TEEEIntFeld*>(row)) return r->Edit->text().toStdString();
    if (auto* r = dynamic_cast<TEEERealFeld*>(row)) return r->Edit->text().toStdString();
    if (auto* r = dynamic_cast<TEEEZeichenUAuswahl*>(row)) return quoted(r->Edit->text());
    if (auto* r = dynamic_cast<TEEEZeichenfeld*>(row)) return quoted(r->Edit->text());
    if (auto* r = dynamic_cast<TEEEEingang*>(row)) return quoted(r->Edit->text());
    if (auto* r = dynamic_cast<TEEEDateiauswahl*>(row)) return quoted(r->Edit->text());
    // A check row gives "true" or "false", as a boolean is written in the file.
    if (auto* r = dynamic_cast<TEEEAuswahlFeld*>(row))
        return r->Check->isChecked() ? "true" : "false";
    // A pair of reals is two settings; the row carries the first one's key.
    if (auto* r = dynamic_cast<TEEERealPaar*>(row)) return r->FirstEdit->text().toStdString();
    // So is a row of two numbers with a caption each.
    if (auto* r = dynamic_cast<TEEEDoppelFeld*>(row)) return r->FirstEdit->text().toStdString();
    // Builds the "x=.. y=.." form that a pair of integers takes in the file.
    if (auto* r = dynamic_cast<TEEEIntPaar*>(row))
        return "x=" + r->FirstEdit->text().toStdString() +
               " y=" + r->SecondEdit->text().toStdString();
    // A combo shows the index of its choice; AsShown turns an enum's file text into the same
    // index.
    if (auto* r = dynamic_cast<TEEEAuswahlbox*>(row))
        return std::to_string(r->Combo->currentIndex());
    // Only the name and the size are shown; AsShown cuts the file value down to match.
    if (auto* r = dynamic_cast<TEEEFont*>(row))
        return "name=\"" + r->NameEdit->text().toStdString() +
               "\" size=" + r->SizeEdit->text().toStdString();
    // An unhandled row type yields "?" and so shows up as a mismatch.
    return "?";
}

// The row's value as Shown gives it, from the file text of its setting.
std::string AsShown(const TSetting& s, const std::string& text) {
    // Maps the enum's name to its index in Names. The index starts at -1 and stays there if
    // ReadEnum does not set it.
    if (s.Type == stEnum) {
        std::int32_t index = -1;
        fltext::ReadEnum(text, s.Names, index);
        return std::to_string(index);
    }
    // "name=\"DejaVu Sans\" size=11 color=$... style=bold" becomes "name=\"DejaVu Sans\" size=11";
    // text without " color=" is kept whole.
    if (s.Type == stFont) return text.substr(0, text.find(" color="));
    return text;
}

// For kinds described by a schema: every declared text exists, and every setting takes a value
// other than its default. The saved file then holds exactly the lines in use. The file loads back
// into one instrument, saves the same text again, and each setting's row on the property page
// shows the loaded value.
TEST_P(Kinds, EverySettingOfTheSchemaSurvivesTheFileAndShowsOnThePage) {
    const TInstrumentKind kind = GetParam().kind;
    const TSchema* schema = TQDElement::KindSchema(kind);
    // Kinds without a schema are skipped rather than failed.
    if (!schema) GTEST_SKIP() << "described by its entries and rows, not by a schema";
    // The schema's name must match the set name the table gives for this kind.
    EXPECT_EQ(schema->Name, KindRow(kind).SetName);
    // Every caption names a declared text.
    for (const std::string& key : {schema->Title, schema->Description})
        EXPECT_NE(TTexts::Find(key), nullptr) << key;
    for (const TSetting& s : schema->Settings) {
        // An empty caption is allowed and not looked up.
        if (!s.Caption.empty()) {
            EXPECT_NE(TTexts::Find(s.Caption), nullptr) << s.Caption;
        }
        for (const std::string& key : s.Items)
            EXPECT_NE(TTexts::Find(key), nullptr) << key;
        // A setting shown beside another must name a BesideKey that the schema declares.
        if (s.Row == srBeside) {
            EXPECT_NE(schema->Find(s.BesideKey), nullptr) << s.Key;
        }
    }

    TQDElement* e = TQDElement::CreateKind(kind, TSheet::Current());
    ASSERT_NE(e, nullptr);
    // The default lines are captured before any value is changed, so the later check can require
    // that none of them remains.
    const std::vector<std::string> defaults = Lines(SavedSection());
    // In file order, so that a count or a mode comes before the numbers it puts in use.
    struct TGiven {
        const TSetting* setting;
        int n;
        std::string line;
        std::string value;
    };
    std::vector<TGiven> given;
    for (const TSetting& s : schema->Settings) {
        // Each setting covers the indexes FirstIndex to LastIndex, and KeyAt(n) gives the key of
        // each one, so every one of them is changed and checked.
        for (int n = s.FirstIndex(); n <= s.LastIndex(); ++n) {
            TFLEintrag* entry = e->EntrySet->Find(s.KeyAt(n));
            ASSERT_NE(entry, nullptr) << s.KeyAt(n);
            const std::string now = ValueText(*entry, *e);
            // The declared default is checked only when the schema gives one.
            if (!s.Default.empty()) {
                EXPECT_EQ(now, s.Default) << s.Key;
            }
            const std::string other = OtherValue(s, now);
            // The value must read back exactly as it was given, so OtherValue has to produce the
            // form that ValueText writes.
            entry->LoadValue(*e, other);
            EXPECT_EQ(ValueText(*entry, *e), other) << s.KeyAt(n);
            given.push_back({&s, n, s.KeyAt(n) + " " + other, other});
        }
    }
    const std::string saved = SavedSection();
    // A value that the object's other settings leave unused (such as the free text of a
    // button in another mode) is not written, nor one that a missing key stands for.
    for (const TGiven& g : given)
        EXPECT_EQ(saved.find(g.line + "\n") != std::string::npos,
                  g.setting->UsedFor(*e, g.n) && g.value != g.setting->Absent)
            << g.line;
    // Since every entry has been changed, no default line other than the header may remain in the
    // saved text.
    for (const std::string& d : defaults)
        if (d != KindRow(kind).SetName) {
            EXPECT_EQ(saved.find(d + "\n"), std::string::npos) << d;
        }

    // The saved text is loaded into an empty sheet, so the instruments found below come from it
    // alone.
    TSheet::Current()->DeleteElements();
    TFileLoad::LoadText(saved);
    // One instrument; the inner parts of a relay or a multi chart are of no kind of their own.
    std::vector<TQDElement*> instruments;
    // Elements of kind ikNone are left out of the count.
    for (TQDElement* element : TSheet::Current()->Elements())
        if (element->Kind() != ikNone) instruments.push_back(element);
    ASSERT_EQ(instruments.size(), 1u);
    TQDElement* loaded = instruments.front();
    // Saving again must reproduce the text that was loaded, which makes a second round trip.
    EXPECT_EQ(SavedSection(), saved);

    SelectPage(piEdit);
    TQDElement::ShowPropertyPage(loaded);
    // The page shown must be the one built for this schema, as its Kind() must equal the schema's
    // name.
    TEEListing* page = TPropertyEditor::CurrentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Kind(), schema->Name);
    // Looks up a row by its key, a linear search over the page; it returns nullptr when no row
    // carries the key.
    auto rowOf = [page](const std::string& key) -> TEEEintrag* {
        for (TEEEintrag* row : page->Rows)
            if (row->Key == key) return row;
        return nullptr;
    };
    for (const TSetting& s : schema->Settings) {
        // srNone settings have no row, and srBeside settings appear on another setting's row and
        // are checked through FlagBeside below.
        if (s.Row == srNone || s.Row == srBeside) continue;
        for (int n = s.FirstIndex(); n <= s.LastIndex(); ++n) {
            TEEEintrag* row = rowOf(s.KeyAt(n));
            ASSERT_NE(row, nullptr) << s.KeyAt(n) << " has no row";
            TFLEintrag* entry = loaded->EntrySet->Find(s.KeyAt(n));
            // Both sides are brought to the same form first: Shown reads the row's widgets, and
            // AsShown converts the loaded file value.
            EXPECT_EQ(Shown(row), AsShown(s, ValueText(*entry, *loaded))) << s.KeyAt(n);
            // A setting that has a flag beside it must be shown in a TEEEZeichenUAuswahl row,
            // whose check box must match the flag's loaded value.
            if (const TSetting* flag = schema->FlagBeside(s.Key)) {
                auto* withFlag = dynamic_cast<TEEEZeichenUAuswahl*>(row);
                ASSERT_NE(withFlag, nullptr) << s.Key;
                EXPECT_EQ(withFlag->Check->isChecked() ? "true" : "false",
                          ValueText(*loaded->EntrySet->Find(flag->Key), *loaded));
            }
        }
    }
}

// One row per kind, each a section whose every entry differs from its default. The test names come
// from SetName, so each set name must be unique, which the KindTable test checks.
INSTANTIATE_TEST_SUITE_P(
    Table, Kinds,
    ::testing::Values(KindCase{ikNumericDisp,
                               "QDNUMERICDISP\n"
                               "denom \"Druck\"\n"
                               "source \"#7*2\"\n"
                               "unit \"bar\"\n"
                               "position x=-40 y=60\n"
                               "size x=250 y=70\n"
                               "showName true\n"
                               "showSource true\n"
                               "showUnit true\n"
                               "decimal 3\n"
                               "fixedDecimal true\n"
                               "font name=\"DejaVu Sans Mono\" size=14 color=$0000AA00 "
                               "style=italic,underline\n"
                               "bckGndColor $00102030\n"
                               "frameColor $00405060\n"
                               "framewidth 4\n"},
                      KindCase{ikAnalogDisp, "QDANALOGDISP\n"
                                             "denom \"Pegel\"\n"
                                             "outDenom \"Soll\"\n"
                                             "source \"#5*2\"\n"
                                             "outSource \"#6\"\n"
                                             "unit \"m\"\n"
                                             "showName true\n"
                                             "showOutName true\n"
                                             "showSource true\n"
                                             "showOutSource true\n"
                                             "showUnit true\n"
                                             "mode inOut\n"
                                             "orientation vert\n"
                                             "showNumeric true\n"
                                             "scaleLabeling true\n"
                                             "position x=-40 y=60\n"
                                             "size x=120 y=260\n"
                                             "decimal 1\n"
                                             "fixedDecimal true\n"
                                             "minScale -50\n"
                                             "maxScale 50.5\n"
                                             "spacing 5\n"
                                             "subspacing 2\n"
                                             "thickness 2.5\n"
                                             "subThickness 1.5\n"
                                             "slideSpacing 10\n"
                                             "font name=\"DejaVu Sans\" size=11 color=$00800000 "
                                             "style=bold\n"
                                             "bckGndColor $00102030\n"
                                             "scaleBckGndColor $00E0F0FF\n"
                                             "needleColor $00008000\n"
                                             "scaleColor $00404040\n"
                                             "frameColor $00405060\n"
                                             "framewidth 3\n"},
                      KindCase{ikBargraph, "QDBarGraph\n"
                                           "denom \"Tank\"\n"
                                           "inSource \"#8\"\n"
                                           "outSource \"#9\"\n"
                                           "unit \"l\"\n"
                                           "showName true\n"
                                           "showSource true\n"
                                           "showUnit true\n"
                                           "mode in\n"
                                           "orientation horz\n"
                                           "showMarks true\n"
                                           "position x=10 y=-20\n"
                                           "size x=160 y=70\n"
                                           "minScale -10\n"
                                           "maxScale 90\n"
                                           "stepQty 20\n"
                                           "stepClearance 1\n"
                                           "clearance x=3 y=4\n"
                                           "effectA false\n"
                                           "effectB true\n"
                                           "bckGndColor $00303030\n"
                                           "scaleBckGndColor $00202020\n"
                                           "lightColor $0000FF00\n"
                                           "darkColor $00004000\n"
                                           "frameColor $00506070\n"
                                           "framewidth 2\n"},
                      KindCase{ikRemoteLabel, "QDREMOTELABEL\n"
                                              "denom \"Anzeige\"\n"
                                              "source \"#12\"\n"
                                              "position x=-40 y=-7\n"
                                              "size x=260 y=90\n"
                                              "font name=\"DejaVu Sans\" size=14 color=$00008000 "
                                              "style=strikeout\n"
                                              "bckGndColor $0000FFFF\n"
                                              "frameColor $00123456\n"
                                              "framewidth 3\n"},
                      KindCase{ikLed, "QDLED\n"
                                      "denom \"Pumpe\"\n"
                                      "source \"#5\"\n"
                                      "showDenom true\n"
                                      "showSource true\n"
                                      "position x=-10 y=20\n"
                                      "size x=60 y=70\n"
                                      "colorQty 10\n"
                                      "ledOff $00010203\n"
                                      "ledColor1 $00000011\n"
                                      "ledColor2 $00000022\n"
                                      "ledColor3 $00000033\n"
                                      "ledColor4 $00000044\n"
                                      "ledColor5 $00000055\n"
                                      "ledColor6 $00000066\n"
                                      "ledColor7 $00000077\n"
                                      "ledColor8 $00000088\n"
                                      "ledColor9 $00000099\n"
                                      "ledColor10 $000000AA\n"
                                      "font name=\"DejaVu Sans\" size=9 color=$00FF0000 "
                                      "style=bold\n"
                                      "frameColor $00112233\n"
                                      "framewidth 2\n"},
                      KindCase{ikPicture, "QDPICTURE\n"
                                          "denom \"Ventil\"\n"
                                          "source \"#6\"\n"
                                          "showDenom true\n"
                                          "showSource true\n"
                                          "viewMode stretch\n"
                                          "position x=5 y=-6\n"
                                          "size x=150 y=120\n"
                                          "picQty 10\n"
                                          "picFile1 \"zu.png\"\n"
                                          "picFile2 \"auf.png\"\n"
                                          "picFile3 \"bilder/3.bmp\"\n"
                                          "picFile4 \"4.jpg\"\n"
                                          "picFile5 \"5.png\"\n"
                                          "picFile6 \"6.png\"\n"
                                          "picFile7 \"7.png\"\n"
                                          "picFile8 \"8.png\"\n"
                                          "picFile9 \"9.png\"\n"
                                          "picFile10 \"/tmp/10.png\"\n"
                                          "init 2.5\n"
                                          "font name=\"DejaVu Sans\" size=11 color=$000000FF "
                                          "style=italic\n"
                                          "frameColor $00445566\n"
                                          "framewidth 3\n"},
                      KindCase{ikTimeChart, "QDTIMECHART\n"
                                            "denom \"Temperatur\"\n"
                                            "source \"#5/10\"\n"
                                            "unit \"C\"\n"
                                            "position x=12 y=-30\n"
                                            "size x=420 y=260\n"
                                            "showName true\n"
                                            "showSource true\n"
                                            "showUnit true\n"
                                            "dutycycle 0.05\n"
                                            "sampling every\n"
                                            "scaleTMin 10\n"
                                            "scaleTMax 70\n"
                                            "scaleYMin -5\n"
                                            "scaleYMax 45.5\n"
                                            "spacing x=6 y=4\n"
                                            "font name=\"DejaVu Sans\" size=9 color=$00800000 "
                                            "style=bold\n"
                                            "bckGndColor $00102030\n"
                                            "curveBackColor $00E0F0FF\n"
                                            "curveColor $00008000\n"
                                            "frameColor $00405060\n"
                                            "framewidth 3\n"},
                      KindCase{ikMultiTimeChart, "QDMULTITIMECHART\n"
                                                 "denom \"Motoren\"\n"
                                                 "source1 \"#1\"\n"
                                                 "source2 \"#2\"\n"
                                                 "source3 \"#3*2\"\n"
                                                 "source4 \"\"\n"
                                                 "unit \"rpm\"\n"
                                                 "position x=-5 y=8\n"
                                                 "size x=700 y=340\n"
                                                 "showName true\n"
                                                 "showUnit true\n"
                                                 "source1Active false\n"
                                                 "source2Active false\n"
                                                 "source3Active false\n"
                                                 "source4Active false\n"
                                                 "dutycycle 0.01\n"
                                                 "sampling every\n"
                                                 "scaleTMin -10\n"
                                                 "scaleTMax 50\n"
                                                 "scaleYMin 100\n"
                                                 "scaleYMax 3000\n"
                                                 "spacing x=10 y=3\n"
                                                 "font name=\"DejaVu Sans Mono\" size=8 "
                                                 "color=$00000080 style=italic\n"
                                                 "bckGndColor $00FFFFFF\n"
                                                 "curveBackColor $00000000\n"
                                                 "curve1Color $000000FF\n"
                                                 "curve2Color $0000FF00\n"
                                                 "curve3Color $00FF0000\n"
                                                 "curve4Color $0000FFFF\n"
                                                 "frameColor $00808080\n"
                                                 "framewidth 2\n"},
                      KindCase{ikFileRec, "QDFILEREC\n"
                                          "denom \"Messung\"\n"
                                          "source \"#5*2\"\n"
                                          "showDenom false\n"
                                          "showSource false\n"
                                          "position x=7 y=-8\n"
                                          "size x=150 y=50\n"
                                          "file \"messung.csv\"\n"
                                          "ordinal false\n"
                                          "timestamp true\n"
                                          "csvfile true\n"},
                      KindCase{ikNumericOut, "QDNUMERICOUT\n"
                                             "denom \"Sollwert\"\n"
                                             "source \"#5\"\n"
                                             "unit \"mm\"\n"
                                             "position x=-20 y=30\n"
                                             "size x=240 y=44\n"
                                             "showName true\n"
                                             "showSource true\n"
                                             "showUnit true\n"
                                             "intOnly true\n"
                                             "font name=\"DejaVu Sans\" size=11 color=$00800000 "
                                             "style=bold\n"
                                             "bckGndColor $00E0E0E0\n"
                                             "frameColor $00405060\n"
                                             "framewidth 4\n"
                                             "edittext \"12,3\"\n"},
                      KindCase{ikStringSend, "QDSTRINGSEND\n"
                                             "denom \"Befehl\"\n"
                                             "source \"#7\"\n"
                                             "showName true\n"
                                             "showSource true\n"
                                             "position x=10 y=-5\n"
                                             "size x=220 y=60\n"
                                             "font name=\"DejaVu Sans\" size=12 color=$00000080 "
                                             "style=bold\n"
                                             "bckGndColor $00C0FFC0\n"
                                             "editBackColor $00E0FFFF\n"
                                             "frameColor $00123456\n"
                                             "framewidth 2\n"
                                             "edittext \"Test12\"\n"},
                      KindCase{ikButton, "QDBUTTON\n"
                                         "denom \"Motor\"\n"
                                         "source \"#5\"\n"
                                         "showDenom true\n"
                                         "showSource true\n"
                                         "position x=15 y=25\n"
                                         "size x=120 y=60\n"
                                         "mode freeText\n"
                                         "freeText \"Motor an\"\n"
                                         "font name=\"DejaVu Sans\" size=13 color=$000000FF "
                                         "style=bold\n"
                                         "frameColor $00808080\n"
                                         "framewidth 3\n"},
                      KindCase{ikSwitch, "QDSWITCH\n"
                                         "denom \"Stufe\"\n"
                                         "source \"#5\"\n"
                                         "showDenom true\n"
                                         "showSource true\n"
                                         "orientation vert\n"
                                         "mode dipSwitch\n"
                                         "position x=5 y=6\n"
                                         "size x=80 y=300\n"
                                         "switchQty 10\n"
                                         "caption0 \"Null\"\n"
                                         "caption1 \"Eins\"\n"
                                         "caption2 \"Zwei\"\n"
                                         "caption3 \"3\"\n"
                                         "caption4 \"4\"\n"
                                         "caption5 \"5\"\n"
                                         "caption6 \"6\"\n"
                                         "caption7 \"7\"\n"
                                         "caption8 \"8\"\n"
                                         "caption9 \"Neun\"\n"
                                         "font name=\"DejaVu Sans\" size=10 color=$00008000 "
                                         "style=italic\n"
                                         "bckGndColor $00DDDDDD\n"
                                         "frameColor $00445566\n"
                                         "framewidth 5\n"},
                      KindCase{ikInOut, "QDINOUT\n"
                                        "denom \"Sag hi\"\n"
                                        "inSource \"#5*2\"\n"
                                        "outSource \"#6\"\n"
                                        "showDenom false\n"
                                        "position x=-30 y=-5\n"
                                        "size x=180 y=60\n"
                                        "hideInRun false\n"}),
    [](const ::testing::TestParamInfo<KindCase>& info) {
        // Names each instantiated test after the kind's set name.
        return std::string(KindRow(info.param.kind).SetName);
    });

// Checks the table itself: one row per kind, with each row's Kind equal to its index, unique set
// names, a group within range, a non-empty caption and a picture that loads.
TEST(KindTable, OneRowPerKindInPaletteOrder) {
    // The static local runs InitResources once per process, however often the test runs, before
    // PictureOf looks up any picture.
    static const bool resources = (InitResources(), true);
    (void)resources;
    const auto table = KindTable();
    // The table must hold exactly ikKindCount rows.
    ASSERT_EQ(table.size(), std::size_t(ikKindCount));
    std::set<std::string> names;
    for (int i = 0; i < ikKindCount; ++i) {
        const TKindRow& row = table[std::size_t(i)];
        // Row i must describe kind i, so a kind's value is also its index in the table.
        EXPECT_EQ(row.Kind, i);
        // insert reports false for a name already seen, which flags a duplicate set name.
        EXPECT_TRUE(names.insert(row.SetName).second) << row.SetName;
        // The group must lie in the range 0 to pgGroupCount-1.
        EXPECT_GE(row.Group, 0);
        EXPECT_LT(row.Group, pgGroupCount);
        EXPECT_FALSE(row.Caption.Text().isEmpty());
        EXPECT_FALSE(PictureOf(row.Picture).isNull()) << row.Picture;
    }
}

} // namespace
