// SPDX-License-Identifier: GPL-3.0-or-later
// Round trips of every row kind: the row shows the object's value, typed input goes
// through the setter, invalid input is ignored.
#include "workspace/PropertyTestSupport.h"

using namespace quandor_test;
using P = TProbe;

// Empty subclass, so these tests run PropertyFixture's setup, including the probe object that
// every row reads and writes, under their own suite name.
class PropertyRows : public PropertyFixture {};

TEST_F(PropertyRows, TextRowShowsAppliesAndActsOnItsNumber) {
    TEEListing* page = Begin();
    // Numbered wraps the index-taking accessors; GetterAt(7) and SetterAt(7) pass 7 on every call,
    // and probe.SeenIndex records the index last seen.
    const auto text = Numbered<std::string>(&P::GetTextAt, &P::SetTextAt);
    TEEEZeichenfeld* row =
        TEEEZeichenfeld::Add(QStringLiteral("Text"), text.GetterAt(7), text.SetterAt(7));
    Show(page);
    EXPECT_EQ(row->Edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(probe.SeenIndex, 7);

    // Reset so that the next check proves the setter itself passed 7, not the read done by Show.
    probe.SeenIndex = -1;
    // Non-ASCII letters and quotes must arrive in the std::string unchanged.
    TypeAndEnter(row->Edit, QStringLiteral("Grüße \"x\""));
    EXPECT_EQ(probe.Text, "Grüße \"x\"");
    EXPECT_EQ(probe.SeenIndex, 7);
}

// Each part has its own setter: clicking the check sets only Flag and leaves Text at "abc", and
// Enter in the edit sets only Text, so Sets ends at 2, one call per part.
TEST_F(PropertyRows, TextWithFlagAppliesEachPartOnItsOwn) {
    TEEListing* page = Begin();
    auto* row = TEEEZeichenUAuswahl::Add<P>(QStringLiteral("Name"), QStringLiteral("Zeigen"),
                                            &P::GetText, &P::SetText, &P::GetFlag, &P::SetFlag);
    Show(page);
    EXPECT_EQ(row->Check->text(), QStringLiteral("Zeigen"));
    EXPECT_FALSE(row->Check->isChecked());

    row->Check->click();
    EXPECT_TRUE(probe.Flag);
    EXPECT_EQ(probe.Text, "abc");
    TypeAndEnter(row->Edit, QStringLiteral("Temp"));
    EXPECT_EQ(probe.Text, "Temp");
    EXPECT_EQ(probe.Sets, 2);
}

// The fixed-caption rows are built from accessors alone; the test checks their captions, the sign
// text, the sign's place and the background colour at a corner pixel.
TEST_F(PropertyRows, InputAndOutputRowsCarryTheirFixedCaptionsAndColours) {
    TEEListing* page = Begin();
    auto* in = TEEEEingangUAuswahl::Add<P>(&P::GetText, &P::SetText, &P::GetFlag, &P::SetFlag);
    auto* out = TEEEAusgangUAuswahl::Add<P>(&P::GetText, &P::SetText, &P::GetFlag, &P::SetFlag);
    auto* inOnly = TEEEEingang::Add<P>(&P::GetText, &P::SetText);
    auto* outOnly = TEEEAusgang::Add<P>(&P::GetFile, &P::SetFile);
    Show(page);
    EXPECT_EQ(in->Label->text(), QStringLiteral("Eingang"));
    EXPECT_EQ(in->Sign->text(), QStringLiteral("="));
    EXPECT_EQ(out->Label->text(), QStringLiteral("Ausgang"));
    EXPECT_EQ(out->Sign->text(), QStringLiteral("=>"));
    EXPECT_EQ(outOnly->Sign->geometry(), QRect(118, 10, 12, 20));
    // The output-only row is expected to paint the same colour as the output row with flag, and
    // the input row that of its own class.
    EXPECT_EQ(PixelAt(in, QPoint(2, 2)), TEEEEingangUAuswahl::kColor);
    EXPECT_EQ(PixelAt(outOnly, QPoint(2, 2)), TEEEAusgangUAuswahl::kColor);

    // A formula such as "#5+1" is stored as plain text, with no evaluation.
    TypeAndEnter(inOnly->Edit, QStringLiteral("#5+1"));
    EXPECT_EQ(probe.Text, "#5+1");
    TypeAndEnter(outOnly->Edit, QStringLiteral("#7"));
    EXPECT_EQ(probe.File, "#7");
    // The other rows show the new formula only when the page is read again.
    TPropertyEditor::RefreshProperties();
    // in shares GetText with inOnly, so after the refresh it shows what was typed into inOnly.
    EXPECT_EQ(in->Edit->text(), QStringLiteral("#5+1"));
}

// One typed entry for the int field and what must follow from it.
struct IntInputCase {
    const char* typed;
    bool applied;
    std::int32_t expected; // First afterwards
    const char* shown;     // the edit afterwards
};

class PropertyIntField : public PropertyFixture,
                         public ::testing::WithParamInterface<IntInputCase> {};

// Non-applied cases expect First to stay at 10, its starting value in the fixture.
TEST_P(PropertyIntField, OnlyPlainDigitsAreApplied) {
    const IntInputCase c = GetParam();
    TEEListing* page = Begin();
    auto* row = TEEEIntFeld::Add<P>(QStringLiteral("Zahl"), &P::GetFirst, &P::SetFirst);
    Show(page);
    TypeAndEnter(row->Edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(probe.Sets, c.applied ? 1 : 0);
    EXPECT_EQ(probe.First, c.expected);
    EXPECT_EQ(row->Edit->text(), QString::fromUtf8(c.shown));
}

// For "150" the setter runs, yet First ends at 100 and the edit shows the getter's value. A sign,
// a space, a letter, an empty entry or a number too large for int32 calls no setter, leaves First
// at 10 and keeps the typed text in the edit.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PropertyIntField,
    ::testing::Values(IntInputCase{"42", true, 42, "42"}, IntInputCase{"007", true, 7, "7"},
                      IntInputCase{"150", true, 100, "100"}, // shown as read back
                      IntInputCase{"-5", false, 10, "-5"}, IntInputCase{"", false, 10, ""},
                      IntInputCase{"+5", false, 10, "+5"}, IntInputCase{"4a", false, 10, "4a"},
                      IntInputCase{" 4", false, 10, " 4"},
                      IntInputCase{"99999999999", false, 10, "99999999999"}));

// Real1 starts at 0.5. The edit shows a point as the decimal sign whichever sign was typed.
TEST_F(PropertyRows, RealFieldTakesCommaOrPointAndShowsAPoint) {
    TEEListing* page = Begin();
    auto* row = TEEERealFeld::Add<P>(QStringLiteral("Wert"), &P::GetReal1, &P::SetReal1);
    Show(page);
    EXPECT_EQ(row->Edit->text(), QStringLiteral("0.5"));
    // A comma is read as the decimal sign, and the edit is rewritten with a point.
    TypeAndEnter(row->Edit, QStringLiteral("1,25"));
    EXPECT_EQ(probe.Real1, 1.25);
    EXPECT_EQ(row->Edit->text(), QStringLiteral("1.25"));
    // Exponent notation is accepted: -3.5e2 gives -350.
    TypeAndEnter(row->Edit, QStringLiteral("-3.5e2"));
    EXPECT_EQ(probe.Real1, -350);
    // A thousands separator with a decimal comma is rejected, as is a word. Sets stays 2, counting
    // only the two accepted entries.
    TypeAndEnter(row->Edit, QStringLiteral("1.000,5"));
    TypeAndEnter(row->Edit, QStringLiteral("zwei"));
    EXPECT_EQ(probe.Real1, -350);
    EXPECT_EQ(probe.Sets, 2);
}

// Each edit of the pair has its own setter, so Enter in one edit applies that number only.
TEST_F(PropertyRows, IntPairAppliesOneEditAndLeavesAnInvalidEntryStanding) {
    TEEListing* page = Begin();
    auto* row = TEEEIntPaar::Add<P>(QStringLiteral("Position"), QStringLiteral("X ="),
                                    QStringLiteral("Y ="), &P::GetFirst, &P::SetFirst,
                                    &P::GetSecond, &P::SetSecond);
    Show(page);
    EXPECT_EQ(row->FirstLabel->text(), QStringLiteral("X ="));
    EXPECT_EQ(row->FirstEdit->text(), QStringLiteral("10"));
    EXPECT_EQ(row->SecondEdit->text(), QStringLiteral("20"));
    TypeAndEnter(row->SecondEdit, QStringLiteral("33"));
    EXPECT_EQ(probe.Second, 33);
    EXPECT_EQ(probe.Sets, 1); // the first number was not applied again
    // Unlike the real pair below, an invalid int entry is not reset: the edit keeps "x" and First
    // stays 10.
    TypeAndEnter(row->FirstEdit, QStringLiteral("x"));
    EXPECT_EQ(probe.First, 10);
    EXPECT_EQ(row->FirstEdit->text(), QStringLiteral("x"));
}

// An invalid real is replaced by the getter's current value, 0.5, and calls no setter, so the
// later valid entry makes Sets 1.
TEST_F(PropertyRows, RealPairReplacesAnInvalidEntryByTheCurrentValue) {
    TEEListing* page = Begin();
    auto* row =
        TEEERealPaar::Add<P>(QStringLiteral("Skala"), QStringLiteral("Min"), QStringLiteral("Max"),
                             &P::GetReal1, &P::SetReal1, &P::GetReal2, &P::SetReal2);
    Show(page);
    TypeAndEnter(row->FirstEdit, QStringLiteral("abc"));
    EXPECT_EQ(row->FirstEdit->text(), QStringLiteral("0.5"));
    TypeAndEnter(row->SecondEdit, QStringLiteral("7,5"));
    EXPECT_EQ(probe.Real2, 7.5);
    EXPECT_EQ(probe.Sets, 1);
}

// Enter in either edit applies both numbers from the edits, each through its own setter.
TEST_F(PropertyRows, IntDoubleAppliesBothNumbersWhenOneWasEdited) {
    TEEListing* page = Begin();
    auto* row = TEEEIntDoppel::Add<P>(QStringLiteral("Bereich"), QStringLiteral("bis"),
                                      &P::GetFirst, &P::SetFirst, &P::GetSecond, &P::SetSecond);
    Show(page);
    probe.First = 55; // changed behind the page's back: the edit still shows 10
    // Both setters run with the edits' values, so First returns from 55 to 10 and Sets is 2.
    TypeAndEnter(row->SecondEdit, QStringLiteral("44"));
    EXPECT_EQ(probe.First, 10);
    EXPECT_EQ(probe.Second, 44);
    EXPECT_EQ(probe.Sets, 2);
    // An invalid first number is skipped, the second still applies.
    TypeAndEnter(row->FirstEdit, QStringLiteral("-1"));
    EXPECT_EQ(probe.First, 10);
    EXPECT_EQ(probe.Sets, 3);
}

// The colour row uses the same index binding as the text row, here with index 2.
TEST_F(PropertyRows, ColourRowAcceptsHexOrDecimalAndTheDialog) {
    TEEListing* page = Begin();
    const auto color = Numbered<TColor>(&P::GetColorAt, &P::SetColorAt);
    auto* row = TEEEFarbe::Add(QStringLiteral("Farbe"), color.GetterAt(2), color.SetterAt(2));
    Show(page);
    // The colour is shown as "$" and eight hex digits: 0x0000FF reads "$000000FF".
    EXPECT_EQ(row->Edit->text(), QStringLiteral("$000000FF"));
    EXPECT_EQ(row->Swatch->Color(), 0x0000FFu);

    // Lowercase hex with fewer digits is accepted and shown again padded to eight: "$0000FF00".
    TypeAndEnter(row->Edit, QStringLiteral("$00ff00"));
    EXPECT_EQ(probe.Color, 0x00FF00u);
    EXPECT_EQ(row->Swatch->Color(), 0x00FF00u);
    EXPECT_EQ(row->Edit->text(), QStringLiteral("$0000FF00"));
    // A plain decimal number is taken as the colour value; a word is ignored, so Sets stays 2.
    TypeAndEnter(row->Edit, QStringLiteral("255"));
    EXPECT_EQ(probe.Color, 255u);
    TypeAndEnter(row->Edit, QStringLiteral("rot"));
    EXPECT_EQ(probe.Color, 255u);
    EXPECT_EQ(probe.Sets, 2);

    // The dialog hook records the colour it is offered, which must be the current value 255, and
    // answers 0x123456.
    TColor offered = 0;
    TEEDialogs::PickColor = [&](QWidget*, TColor& c) {
        offered = c;
        c = 0x123456;
        return true;
    };
    Click(row->Button);
    EXPECT_EQ(offered, 255u);
    EXPECT_EQ(probe.Color, 0x123456u);
    EXPECT_EQ(row->Edit->text(), QStringLiteral("$00123456"));
    EXPECT_EQ(probe.SeenIndex, 2);
    // A cancelled dialog must not apply the colour it wrote. Clicking the swatch opens the dialog
    // too, and Sets stays 3.
    TEEDialogs::PickColor = [](QWidget*, TColor& c) {
        c = 0;
        return false; // cancelled
    };
    Click(row->Swatch);
    EXPECT_EQ(probe.Color, 0x123456u);
    EXPECT_EQ(probe.Sets, 3);
}

TEST_F(PropertyRows, FontRowTakesNameSizeDialogAndColour) {
    TEEListing* page = Begin();
    auto* row = TEEEFont::Add<P>(QStringLiteral("Schriftart"), &P::GetFont, &P::SetFont);
    Show(page);
    EXPECT_EQ(row->NameEdit->text(), QStringLiteral("Courier"));
    EXPECT_EQ(row->SizeEdit->text(), QStringLiteral("12"));
    EXPECT_EQ(row->Swatch->Color(), 0x00FF00u);

    TypeAndEnter(row->NameEdit, QStringLiteral("Serif"));
    EXPECT_EQ(probe.Font.Name, "Serif");
    EXPECT_EQ(probe.Font.Size, 12);
    // An invalid size gives way to the current one; the name still applies.
    Type(row->NameEdit, QStringLiteral("Mono"));
    TypeAndEnter(row->SizeEdit, QStringLiteral("x1"));
    EXPECT_EQ(probe.Font.Name, "Mono");
    EXPECT_EQ(probe.Font.Size, 12);
    EXPECT_EQ(row->SizeEdit->text(), QStringLiteral("12"));

    // A dialog that clears the name stores "default", and the colour, which the dialog does not
    // touch, stays as it was.
    TEEDialogs::PickFont = [](QWidget*, TFontSpec& f) {
        f.Name.clear();
        f.Size = 20;
        f.Style.Bold = true;
        return true;
    };
    Click(row->Button);
    EXPECT_EQ(probe.Font.Name, "default");
    EXPECT_EQ(probe.Font.Size, 20);
    EXPECT_TRUE(probe.Font.Style.Bold);
    EXPECT_EQ(probe.Font.Color, 0x00FF00u); // the font dialog keeps the colour
    EXPECT_EQ(row->NameEdit->text(), QStringLiteral("default"));

    // The swatch picks only the font colour; the size from the earlier dialog stays 20.
    TEEDialogs::PickColor = [](QWidget*, TColor& c) {
        c = 0x0000FF;
        return true;
    };
    Click(row->Swatch);
    EXPECT_EQ(probe.Font.Color, 0x0000FFu);
    EXPECT_EQ(probe.Font.Size, 20);
}

TEST_F(PropertyRows, FontRowShowsTheDefaultFontAsDefaultInBlack) {
    // A default-constructed TFontSpec is shown with the name "default" and a black swatch.
    probe.Font = TFontSpec{};
    TEEListing* page = Begin();
    auto* row = TEEEFont::Add<P>(QStringLiteral("Schriftart"), &P::GetFont, &P::SetFont);
    Show(page);
    EXPECT_EQ(row->NameEdit->text(), QStringLiteral("default"));
    EXPECT_EQ(row->Swatch->Color(), 0u);
    EXPECT_EQ(PixelAt(row->Swatch, QPoint(10, 10)), 0u);
}

TEST_F(PropertyRows, FlagRowAppliesOnClickAndLoadingAppliesNothing) {
    probe.Flag = true;
    TEEListing* page = Begin();
    auto* row = TEEEAuswahlFeld::Add<P>(QStringLiteral("Feste Kommastellen"), QString(),
                                        &P::GetFlag, &P::SetFlag);
    Show(page);
    EXPECT_TRUE(row->Check->isChecked());
    // Filling the row from the object must not call the setter.
    EXPECT_EQ(probe.Sets, 0);
    row->Check->click();
    EXPECT_FALSE(probe.Flag);
    EXPECT_EQ(probe.Sets, 1);
}

TEST_F(PropertyRows, ChoiceRowAppliesTheSelectedIndex) {
    TEEListing* page = Begin();
    const QStringList items{QStringLiteral("Eingang"), QStringLiteral("Ausgang"),
                            QStringLiteral("Ein- und Ausgang")};
    const auto choice = Numbered<std::int32_t>(&P::GetChoiceAt, &P::SetChoiceAt);
    auto* row =
        TEEEAuswahlbox::Add(QStringLiteral("Modus"), items, choice.GetterAt(4), choice.SetterAt(4));
    Show(page);
    // The combo starts at the probe's current choice, 1, without any setter call.
    EXPECT_EQ(row->Combo->currentIndex(), 1);
    EXPECT_EQ(probe.Sets, 0);
    // A change made in code also reaches the setter, with the bound index 4.
    row->Combo->setCurrentIndex(2);
    EXPECT_EQ(probe.Choice, 2);
    EXPECT_EQ(probe.SeenIndex, 4);
    // An index outside the list selects nothing.
    probe.Choice = 9;
    // A refresh only reads, so Sets stays 1.
    TPropertyEditor::RefreshProperties();
    EXPECT_EQ(row->Combo->currentIndex(), -1);
    EXPECT_EQ(probe.Sets, 1);
}

TEST_F(PropertyRows, FileRowsStoreAFileOfTheProjectFolderByItsBareName) {
    // ProjectPath is static, so it is saved here and restored at the end for the tests that
    // follow.
    const std::string savedPath = TFileLoad::ProjectPath;
    TFileLoad::ProjectPath = "/data/proj/";
    TEEListing* page = Begin();
    auto* file = TEEEDateiauswahl::Add<P>(QStringLiteral("Dateiname"), &P::GetFile, &P::SetFile);
    auto* picture = TEEEBildDatei::Add<P>(QStringLiteral("Bild"), &P::GetText, &P::SetText);
    Show(page);

    // A typed name is stored exactly as typed.
    TypeAndEnter(file->Edit, QStringLiteral("log.txt"));
    EXPECT_EQ(probe.File, "log.txt");

    QString title, dir, filter;
    bool mustExist = false;
    QString answer = QStringLiteral("/data/proj/rec.dat");
    // The hook captures the dialog's arguments and answers with a path inside the project folder.
    TEEDialogs::PickFile = [&](QWidget*, const QString& t, const QString& d, const QString& f,
                               bool exist, QString& chosen) {
        title = t, dir = d, filter = f, mustExist = exist;
        chosen = answer;
        return true;
    };
    // A pick directly in the project folder is stored by its bare name. The file row asks with its
    // caption and the folder, and does not require the file to exist.
    Click(file->Button);
    EXPECT_EQ(probe.File, "rec.dat");
    EXPECT_EQ(file->Edit->text(), QStringLiteral("rec.dat"));
    EXPECT_EQ(title, QStringLiteral("Dateiname"));
    EXPECT_EQ(dir, QStringLiteral("/data/proj/"));
    EXPECT_FALSE(mustExist);

    // The picture row requires an existing file, has its own title and uses an image filter.
    answer = QStringLiteral("/data/proj/sub/bild.png");
    Click(picture->Button);
    EXPECT_EQ(probe.Text, "sub/bild.png"); // below the folder: relative to it
    EXPECT_TRUE(mustExist);
    EXPECT_EQ(title, QStringLiteral("Bilddatei auswählen"));
    EXPECT_EQ(EEDialogFilter(filter), QStringLiteral("Bildformate (*.png *.bmp *.jpg *.jpeg)"));

    // A cancelled pick calls no setter: Sets stays 3, one for the typed name and one for each of
    // the two picks.
    TEEDialogs::PickFile = [](QWidget*, const QString&, const QString&, const QString&, bool,
                              QString&) { return false; };
    Click(picture->Button);
    EXPECT_EQ(probe.Sets, 3);
    TFileLoad::ProjectPath = savedPath;
}

TEST_F(PropertyRows, RowsStackByTheirHeights) {
    TEEListing* page = Begin();
    auto* title = TEEETitel::Add(QStringLiteral("Numerische Digitalanzeige"));
    auto* line = TEEELinie::Add();
    auto* text = TEEEBeschreibung::Add(140, QStringLiteral("Beschreibung"));
    auto* field = TEEEIntFeld::Add<P>(QStringLiteral("Zahl"), &P::GetFirst, &P::SetFirst);
    Show(page);
    EXPECT_TRUE(title->Label->font().bold());
    EXPECT_EQ(line->geometry(), QRect(0, 40, 380, 1));
    EXPECT_EQ(text->geometry(), QRect(0, 41, 380, 140));
    EXPECT_EQ(field->y(), 181);
    EXPECT_TRUE(text->Memo->isReadOnly());
    EXPECT_EQ(page->Content()->height(), 221);
}

// The main caption is cut from 40 to 32 characters, and the caption of the first number to 10:
// "Breite1234567" becomes "Breite1234".
TEST_F(PropertyRows, CaptionsAreCutToTheirLengths) {
    TEEListing* page = Begin();
    auto* row = TEEEIntPaar::Add<P>(QString(40, QLatin1Char('c')), QStringLiteral("Breite1234567"),
                                    QStringLiteral("Höhe"), &P::GetFirst, &P::SetFirst,
                                    &P::GetSecond, &P::SetSecond);
    Show(page);
    EXPECT_EQ(row->Label->text().size(), 32);
    EXPECT_EQ(row->FirstLabel->text(), QStringLiteral("Breite1234"));
}
