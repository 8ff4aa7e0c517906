// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric display: its number texts, captions and layout, its entry set and
// property page, and the whole road from the palette to a shown value.
#include "support/WindowFixture.h"
#include "workspace/PropertyTestSupport.h"

#include "instruments/uQDNumericDisp.h"
#include "project/uFileLoader.h"
#include "ui/uEERows.h"
#include "workspace/uSheetBackground.h"

#include <QFontMetrics>
#include <limits>

using namespace quandor_test;

// ---------------------------------------------------------------- the instrument

class NumericDisp : public WindowFixture {
protected:
    // Each call builds a new display on the current sheet, and nothing here deletes it. Several
    // tests call it more than once, so the sheet holds every display made so far in the test.
    TQDNumericDisp* Make() { return new TQDNumericDisp(TSheet::Current()); }
    // The tests judge what is shown only by the value label's text, not by the caption or by any
    // pixels.
    static QString Shown(TQDNumericDisp* d) { return d->ValueLabel->Text(); }
    // A value as it arrives from a receive thread, drawn at the next tick.
    static void Arrive(TQDNumericDisp* d, double v) {
        {
            // The value is stored under the hub lock, as a receive thread stores it. Drawing is
            // left to UpdateDisplay after the lock is released, just as the next tick would do it.
            std::lock_guard lock(Terminal->HubLock);
            d->SetValue(v);
        }
        d->UpdateDisplay();
    }
};

// One formatting case. With fixed set, the decimals are padded with zeros. Without it, trailing
// zeros are dropped. The unit is appended right after the number, with no space.
struct NumericShowCase {
    double value;
    int decimals;
    bool fixed;
    const char* unit; // shown when not empty
    const char* expected;
};

class NumericDispShows : public NumericDisp,
                         public ::testing::WithParamInterface<NumericShowCase> {};

// Each case builds a fresh display, sets its format, lets one value arrive and compares the exact
// text. ValueChanged must be false afterwards, so drawing consumes the pending change.
TEST_P(NumericDispShows, ValueInItsFormat) {
    const NumericShowCase c = GetParam();
    TQDNumericDisp* d = Make();
    int n = c.decimals;
    d->SetDecimals(n);
    bool fixed = c.fixed;
    d->SetFixedDecimals(fixed);
    // An empty unit string means no unit. The unit row and its show flag are left at their
    // defaults.
    if (*c.unit) {
        std::string unit = c.unit;
        d->SetUnitText(unit);
        bool show = true;
        d->SetShowUnit(show);
    }
    Arrive(d, c.value);
    EXPECT_EQ(Shown(d), QString::fromUtf8(c.expected));
    EXPECT_FALSE(d->ValueChanged);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, NumericDispShows,
    ::testing::Values(
        NumericShowCase{3, 2, false, "", "3"}, NumericShowCase{3.14159, 2, false, "", "3.14"},
        NumericShowCase{-0.005, 2, false, "", "-0.00"}, NumericShowCase{7.9, 0, false, "", "7"},
        NumericShowCase{1.5e-5, 2, true, "", "1.50E-5"},
        NumericShowCase{1.5e-5, 2, false, "", "1.5E-5"}, NumericShowCase{5, 2, false, "V", "5V"},
        NumericShowCase{12, 2, true, "°C", "12.00°C"}, NumericShowCase{-0.0, 2, false, "", "0"},
        NumericShowCase{0.1 + 0.2, 15, false, "", "0.3"},
        NumericShowCase{123456789012345678.0, 2, false, "", "1.23E17"},
        NumericShowCase{13.37, 1, false, "", "13.3"}));

// A text, NaN and infinity each arrive after 4.5 is on show, and none of them replaces it.
TEST_F(NumericDisp, TextsAndNumbersWithoutTextLeaveTheDisplayAlone) {
    TQDNumericDisp* d = Make();
    Arrive(d, 4.5);
    {
        std::lock_guard lock(Terminal->HubLock);
        // SetText is called under the same lock as SetValue, as a receive thread would call it.
        d->SetText("hallo");
    }
    d->UpdateDisplay();
    EXPECT_EQ(Shown(d), QStringLiteral("4.5"));
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Arrive(d, v);
        EXPECT_EQ(Shown(d), QStringLiteral("4.5"));
    }
}

// The run page's reset button redraws at once, with no UpdateDisplay call. It shows zero in the
// set format, two fixed decimals giving "0.00", even though a text was the last thing to arrive.
TEST_F(NumericDisp, ResetShowsZeroInItsFormatEvenAfterAText) {
    TQDNumericDisp* d = Make();
    int two = 2;
    bool fixed = true;
    d->SetDecimals(two);
    d->SetFixedDecimals(fixed);
    Arrive(d, 9.75);
    {
        std::lock_guard lock(Terminal->HubLock);
        d->SetText("text");
    }
    form->RunPage->ButtonValResetClick();
    EXPECT_EQ(Shown(d), QStringLiteral("0.00"));
    EXPECT_FALSE(d->ValueChanged);
}

TEST_F(NumericDisp, DecimalsOutsideTheirRangeAreIgnored) {
    TQDNumericDisp* d = Make();
    // Each rejected count, whether below zero, one above the maximum or the largest int, leaves
    // Decimals at 2. That is the value a fresh display starts with.
    for (int bad : {-1, TQDNumericDisp::kMaxDecimals + 1, std::numeric_limits<int>::max()}) {
        int n = bad;
        d->SetDecimals(n);
        EXPECT_EQ(d->Decimals, 2);
    }
    int most = TQDNumericDisp::kMaxDecimals;
    bool fixed = true;
    // The maximum itself is accepted. With fixed decimals, 1 is then padded to exactly
    // kMaxDecimals zeros after the point.
    d->SetDecimals(most);
    d->SetFixedDecimals(fixed);
    Arrive(d, 1);
    EXPECT_EQ(Shown(d), QStringLiteral("1.") + QString(TQDNumericDisp::kMaxDecimals, u'0'));
}

// The limit counts characters, not bytes. "µ" takes two bytes in UTF-8, yet ten of them (twenty
// bytes) are kept, and nothing is cut in the middle of one.
TEST_F(NumericDisp, UnitKeepsItsFirstTenCharacters) {
    TQDNumericDisp* d = Make();
    std::string unit = "abcdefghijkl";
    d->SetUnitText(unit);
    EXPECT_EQ(d->UnitText, "abcdefghij");
    std::string wide = "µµµµµµµµµµµµ";
    d->SetUnitText(wide);
    EXPECT_EQ(d->UnitText, "µµµµµµµµµµ");
}

// The caption stays empty until its show flags are on. Each part that is shown is followed by "=",
// so name "Temp" and formula "#5+1" give "Temp=#5+1=".
TEST_F(NumericDisp, CaptionShowsNameAndFormulaThenTheValueFillsTheRest) {
    TQDNumericDisp* d = Make();
    std::string name = "Temp", source = "#5+1";
    d->SetDenom(name);
    d->SetSourceText(source);
    EXPECT_EQ(d->CaptionLabel->Text(), QString());
    bool on = true;
    d->SetShowName(on);
    d->SetShowSource(on);
    EXPECT_EQ(d->CaptionLabel->Text(), QStringLiteral("Temp=#5+1="));

    // The caption's width is exactly its text's advance in the caption font.
    const int tc = QFontMetrics(d->CaptionLabel->font()).horizontalAdvance(d->CaptionLabel->Text());
    const int f = d->FrameWidth;
    // The display starts at 200 by 50. The caption starts 3 pixels inside the frame on the left
    // and spans the inner height, 50 - 2f.
    EXPECT_EQ(d->CaptionLabel->geometry(), QRect(f + 3, f, tc, 50 - 2 * f));
    // The value label covers the whole inner row, 200 - 2f - 6 wide with 3 pixels spare on each
    // side. The caption therefore lies over its left part and does not push it aside.
    EXPECT_EQ(d->ValueLabel->geometry(), QRect(f + 3, f, 200 - 2 * f - 6, 50 - 2 * f));
    // The value's right edge stays 3 pixels inside the frame whatever the caption.
    int wider = 8;
    d->SetFrameWidth(wider);
    // Worked number: with a frame of 8 the value's last column is 200 - 8 - 3 - 1, so right() + 1
    // is 189.
    EXPECT_EQ(d->ValueLabel->geometry().right() + 1, 200 - 8 - 3);

    // An empty name adds nothing, not even its "=".
    std::string empty;
    d->SetDenom(empty);
    EXPECT_EQ(d->CaptionLabel->Text(), QStringLiteral("#5+1="));
}

// Where caption and value do not both fit, the value is shown whole and the caption is cut
// short before it, never drawn over it.
TEST_F(NumericDisp, TheValueWinsOverALongCaption) {
    // Each case has a caption name, a value and a display width. The 30 "W"s cannot fit beside any
    // value, and -12345.67 at width 180 leaves the least room.
    struct Case {
        const char* name;
        double value;
        int width;
    };
    for (const Case c : {Case{"Sinus", 77.78, 200}, Case{"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 5, 200},
                         Case{"Sinus", -12345.67, 180}}) {
        SCOPED_TRACE(c.name);
        TQDNumericDisp* d = Make();
        std::string name = c.name, source = "#1", unit = "V";
        d->SetDenom(name);
        d->SetSourceText(source);
        d->SetUnitText(unit);
        bool on = true;
        d->SetShowName(on);
        d->SetShowSource(on);
        d->SetShowUnit(on);
        d->resize(c.width, 50);
        Arrive(d, c.value);
        const QFontMetrics fm(d->ValueLabel->font());
        const int value = fm.horizontalAdvance(d->ValueLabel->Text());
        const QRect row = d->ValueLabel->geometry();
        // The caption ends before the value's first pixel.
        EXPECT_LE(d->CaptionLabel->geometry().right(), row.right() - value);
        // The value row is never narrower than the value's text, so the value is not clipped. The
        // shown text is printed if this fails.
        EXPECT_GE(row.width(), value) << d->ValueLabel->Text().toStdString();
        // The caption's left pixels are drawn (shortened, not dropped) where room is left.
        const QImage shot = d->grab().toImage();
        const QRect caption = d->CaptionLabel->geometry();
        bool inked = false;
        for (int x = caption.left(); x < caption.left() + std::min(10, caption.width()); ++x)
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                inked = inked || shot.pixelColor(x, y).lightness() < 60;
        // Ink is only demanded when more than 10 pixels of caption remain, because a caption cut
        // down to a few pixels may show none.
        if (caption.width() > 10) {
            EXPECT_TRUE(inked);
        }
        SaveScreenshot(d, QStringLiteral("numericdisp-value-wins-%1").arg(c.width));
    }
}

// SetFont is applied to both labels. GetFont reads it back from the value label, so the spec must
// survive the round trip unchanged.
TEST_F(NumericDisp, FontGoesToBothLabelsAndComesBackFromTheValue) {
    TQDNumericDisp* d = Make();
    // The spec holds the family, point size, colour and four style flags. The first flag turns
    // bold on, as the check on the value label's font shows.
    TFontSpec font{"DejaVu Serif", 20, 0x0000FF, {true, false, false, false}};
    d->SetFont(font);
    TFontSpec back;
    d->GetFont(back);
    EXPECT_EQ(back, font);
    EXPECT_EQ(d->CaptionLabel->font().pointSize(), 20);
    EXPECT_TRUE(d->ValueLabel->font().bold());
    // The label's colour is compared in the same TColor form as the spec's colour.
    EXPECT_EQ(TColorOf(d->ValueLabel->TextColor()), 0x0000FFu);
}

TEST_F(NumericDisp, ReadFromTheFileItShowsInItsFormat) {
    // The section sets caption, unit, size, show flags and three fixed decimals. No value has
    // arrived yet, so zero is shown in that format: "0.000bar".
    TFileLoad::LoadText("QDNUMERICDISP\n"
                        "denom \"Druck\"\n"
                        "source \"#7*2\"\n"
                        "unit \"bar\"\n"
                        "size x=250 y=70\n"
                        "showName true\n"
                        "showSource true\n"
                        "showUnit true\n"
                        "decimal 3\n"
                        "fixedDecimal true\n");
    // Exactly one element is expected, so the fixture starts each test with an empty sheet.
    ASSERT_EQ(TSheet::Current()->Elements().size(), 1u);
    auto* r = dynamic_cast<TQDNumericDisp*>(TSheet::Current()->Elements()[0]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Shown(r), QStringLiteral("0.000bar"));
    EXPECT_EQ(r->CaptionLabel->Text(), QStringLiteral("Druck=#7*2="));

    // A copy shows the same.
    auto* copy = dynamic_cast<TQDNumericDisp*>(r->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->CaptionLabel->Text(), QStringLiteral("Druck=#7*2="));
    EXPECT_EQ(Shown(copy), QStringLiteral("0.000bar"));
}

// ---------------------------------------------------------------- in the window

TEST_F(NumericDisp, FromThePaletteToAValueOnTheRunPage) {
    SelectPage(piEdit);
    QAction* item = form->EditPage->PaletteAction(ikNumericDisp);
    // The palette menu is never opened in this test, so its aboutToShow signal is emitted by hand.
    // The item must be enabled afterwards.
    emit form->EditPage->Palette(pgAnalogDigital)->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    Key(TSheet::Current(), Qt::Key_Return); // into view, where nothing stands
    ASSERT_EQ(TSheet::Current()->Elements().size(), 1u);
    auto* d = dynamic_cast<TQDNumericDisp*>(TSheet::Current()->Elements()[0]);
    ASSERT_NE(d, nullptr);
    // Placed with Return into an empty view, the display lands at the sheet's origin.
    EXPECT_EQ(d->pos(), QPoint(0, 0));

    // A click on its handle opens its properties; the input row takes #5.
    ASSERT_NE(d->EditComp, nullptr);
    // Pending events are processed first, so the edit handle exists on screen before it is
    // clicked.
    Process();
    Click(d->EditComp);
    ASSERT_TRUE(form->PanelProperties->isVisible());
    ASSERT_EQ(TPropertyEditor::EditedElement(), static_cast<TFLTarget*>(d));
    TEEEEingangUAuswahl* input = nullptr;
    // The input row is found by its type among the page's rows. If there were several, the last
    // one would be kept.
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows)
        if (auto* r = dynamic_cast<TEEEEingangUAuswahl*>(row)) input = r;
    ASSERT_NE(input, nullptr);
    TypeAndEnter(input->Edit, QStringLiteral("#5"));
    // Typing "#5" with Enter writes straight into the element's Source.
    EXPECT_EQ(d->Source, "#5");

    SelectPage(piRun);
    EXPECT_FALSE(form->PanelProperties->isVisible());
    // Entering the run page hides the properties and checks the input, and "#5" is accepted.
    EXPECT_TRUE(d->InputOk);
    // The simulated line uses a decimal comma, "12,5", which is drawn as "12.5".
    form->RunPage->EditSimulateRecv->setText(QStringLiteral("#5F12,5;"));
    form->RunPage->SimulateRecv();
    EXPECT_EQ(Shown(d), QStringLiteral("12.5"));
}

TEST_F(NumericDisp, ThreeDisplaysInRunMode) {
    SelectPage(piEdit);
    TSheet* sheet = TSheet::Current();
    // The three displays read #5, twice #5, and #6. Only #5 is received, so they show 3.25, "6.5V"
    // and 0 for a #6 that never arrives.
    const char* sources[] = {"#5", "#5*2", "#6"};
    std::vector<TQDNumericDisp*> all;
    for (int i = 0; i < 3; ++i) {
        auto* d = Make();
        std::string source = sources[i];
        d->SetSourceText(source);
        // The displays are stacked 70 pixels apart from (20, 20). Each is the default 50 high,
        // which leaves sheet colour between them.
        d->move(20, 20 + 70 * i);
        all.push_back(d);
    }
    std::string unit = "V";
    bool on = true;
    all[1]->SetUnitText(unit);
    all[1]->SetShowUnit(on);
    all[1]->SetShowSource(on);
    TColor yellow = 0x00FFFF;
    all[2]->SetBckGndColor(yellow);
    form->RunPage->CheckBoxCompileState->setChecked(false);
    SelectPage(piRun);
    // After the simulated receive, Process(50) gives the display ticks time to draw before the
    // screenshot.
    Terminal->SimulateReceive("#5F3,25;");
    Process(50);
    const QString file = SaveScreenshot(sheet, QStringLiteral("numericdisp_run"));
    // The pixels are checked on the saved file read back from disk, not on a fresh grab.
    const QImage img(file);
    ASSERT_FALSE(img.isNull());

    EXPECT_EQ(Shown(all[0]), QStringLiteral("3.25"));
    EXPECT_EQ(Shown(all[1]), QStringLiteral("6.5V"));
    EXPECT_EQ(Shown(all[2]), QStringLiteral("0"));
    auto colour = [&](int x, int y) { return TColorOf(img.pixelColor(x, y)); };
    // Frames in their colour, fills white or yellow, sheet colour between them.
    EXPECT_EQ(colour(22, 22), TQDElement::kDefaultFrameColor);
    EXPECT_EQ(colour(30 + 50, 20 + 10), 0xFFFFFFu);
    // The point (80, 170) lies 10 pixels into the third display, which starts at y = 160.
    EXPECT_EQ(colour(80, 20 + 140 + 10), yellow);
    EXPECT_EQ(colour(10, 10), TSheet::Current()->Background()->RunColor());
    // The value is drawn in black near the right edge, vertically centred.
    int dark = 0;
    // This window, x 120–210 and y 30–59, lies inside the first display's right part, where the
    // right-aligned value is drawn. Near-black or dark pixels both count.
    for (int x = 120; x < 211; ++x)
        for (int y = 30; y < 60; ++y)
            dark += colour(x, y) == 0x000000u || img.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(dark, 20);
    int darkLeft = 0;
    // Pixels from x 30 to 99 of the same rows must stay light. The first display has no caption,
    // and its value does not reach that far left.
    for (int x = 30; x < 100; ++x)
        for (int y = 30; y < 60; ++y)
            darkLeft += img.pixelColor(x, y).lightness() < 80;
    EXPECT_EQ(darkLeft, 0); // the first display has no caption
}
