// SPDX-License-Identifier: GPL-3.0-or-later
// The switch bar and its drawn switches: what each mode sends for a row of clicks, how
// the count, the orientation and the caption lay the switches out, which captions the
// file keeps, the caption rows of the page, and the look of both faces.
#include "instruments/OutputTestSupport.h"
#include "workspace/PropertyTestSupport.h"

#include "instruments/uQDSwitch.h"
#include "instruments/uSwitch.h"
#include "project/uFileLoader.h"
#include "ui/uEERows.h"

#include <QFontMetrics>

using namespace quandor_test;

namespace {

// Fixture for the switch bar; Make sets the source, switch count and mode, and Saved writes the
// current sheet as project text.
class Switch : public OutputFixture {
protected:
    TQDSwitch* Make(const std::string& output, int count = 2, int mode = TQDSwitch::smXor) {
        auto* s = new TQDSwitch(TSheet::Current());
        std::string source = output;
        s->SetSourceText(source);
        std::int32_t n = count, m = mode;
        s->SetSwitchCount(n);
        s->SetSwitchMode(m);
        return s;
    }
    // Reads only the first SwitchCount switches, so hidden switches past the count never appear in
    // the result.
    static std::vector<bool> PressedStates(TQDSwitch* s) {
        std::vector<bool> states;
        for (int i = 0; i < s->SwitchCount; ++i)
            states.push_back(s->Switches[std::size_t(i)]->Pressed());
        return states;
    }
    static std::vector<int> Widths(TQDSwitch* s) {
        std::vector<int> widths;
        for (int i = 0; i < s->SwitchCount; ++i)
            widths.push_back(s->Switches[std::size_t(i)]->width());
        return widths;
    }
    std::string Saved() {
        CurrentSheetProject project;
        return TFileLoad::SaveText(project);
    }
};

// ---------------------------------------------------------------- clicking

struct ClickCase {
    int mode;
    std::vector<int> clicks;
    std::vector<std::string> sent;
    std::vector<bool> pressed; // afterwards, switches 0 to 3
};

class SwitchClicked : public Switch, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SwitchClicked, SendsWhatItsModeSays) {
    const ClickCase c = GetParam();
    TQDSwitch* s = Make("#5", 4, c.mode);
    Run();
    for (int i : c.clicks)
        Click(s->Switches[std::size_t(i)]);
    EXPECT_EQ(ports.sent, c.sent) << "mode " << c.mode;
    EXPECT_EQ(PressedStates(s), c.pressed) << "mode " << c.mode;
}

using V = std::vector<std::string>;
using B = std::vector<bool>;
// Xor sends the clicked index, and nothing for a switch that is already pressed. The switch bar
// sends the index and then the new state, so switch 1 gives "11" then "10", and switch 0, pressed
// at the start, gives "00". The dip switch sends the pressed switches as bits: 1 + 4 = 5, then + 2
// = 7; releasing 0 gives 0, and pressing 3 then gives 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchClicked,
    ::testing::Values(
        // A new bar starts with switch 0 pressed.
        ClickCase{TQDSwitch::smXor, {2, 2}, V{"#5F2;"}, B{0, 0, 1, 0}},
        ClickCase{TQDSwitch::smXor, {0}, V{}, B{1, 0, 0, 0}},
        ClickCase{TQDSwitch::smXor, {3, 1, 0}, V{"#5F3;", "#5F1;", "#5F0;"}, B{1, 0, 0, 0}},
        ClickCase{TQDSwitch::smSwitchBar, {1, 1}, V{"#5F11;", "#5F10;"}, B{1, 0, 0, 0}},
        ClickCase{TQDSwitch::smSwitchBar, {0, 0}, V{"#5F00;", "#5F01;"}, B{1, 0, 0, 0}},
        ClickCase{TQDSwitch::smSwitchBar, {2, 3}, V{"#5F21;", "#5F31;"}, B{1, 0, 1, 1}},
        ClickCase{TQDSwitch::smDipSwitch, {2, 1}, V{"#5F5;", "#5F7;"}, B{1, 1, 1, 0}},
        ClickCase{TQDSwitch::smDipSwitch, {0, 3}, V{"#5F0;", "#5F8;"}, B{0, 0, 0, 1}}));

// Clicks change the switches even when the send fails: an unconnected send shows yellow, the bad
// source "#x" shows red, and nothing goes out.
TEST_F(Switch, SwitchesChangeAlsoWhenNothingIsSent) {
    TQDSwitch* s = Make("#5", 3);
    TQDSwitch* broken = Make("#x", 3);
    Run(false);
    Click(s->Switches[2]);
    EXPECT_EQ(PressedStates(s), (B{0, 0, 1}));
    EXPECT_EQ(Feedback(s), kYellow);
    form->RunPage->ButtonConnectClick();
    Click(broken->Switches[1]);
    EXPECT_EQ(PressedStates(broken), (B{0, 1, 0}));
    EXPECT_EQ(Feedback(broken), kRed);
    EXPECT_TRUE(ports.sent.empty());
    // The mode changes, the switches stay as they are.
    std::int32_t dip = TQDSwitch::smDipSwitch;
    s->SetSwitchMode(dip);
    EXPECT_EQ(PressedStates(s), (B{0, 0, 1}));
    Click(s->Switches[0]);
    // As a dip switch, the states {1, 0, 1} after the click are the bits 1 + 4 = 5.
    EXPECT_EQ(ports.sent, V{"#5F5;"});
}

// ---------------------------------------------------------------- layout

TEST_F(Switch, SwitchesShareTheWidthTheFirstOnesTakeTheRemainder) {
    TQDSwitch* s = Make("#5", 3);
    const int f = s->FrameWidth;
    int width = 100 + 2 * f;
    s->SetWidth(width);
    // 100 pixels for 3 switches is 33 each with 1 left over, and the first switch takes the spare
    // pixel.
    EXPECT_EQ(Widths(s), (std::vector<int>{34, 33, 33}));
    EXPECT_EQ(s->Switches[0]->geometry(), QRect(f, f, 34, 50 - 2 * f));
    // Switch 2 starts after 34 + 33 = 67 pixels; switch 3 exists but stays hidden at a count of 3.
    EXPECT_EQ(s->Switches[2]->x(), f + 67);
    EXPECT_TRUE(s->Switches[3]->isHidden());

    std::int32_t count = 5;
    s->SetSwitchCount(count);
    EXPECT_EQ(Widths(s), (std::vector<int>{20, 20, 20, 20, 20}));
    count = 3;
    s->SetSwitchCount(count);
    EXPECT_TRUE(s->Switches[3]->isHidden());
    EXPECT_TRUE(s->Switches[4]->isHidden());
    count = 0;
    s->SetSwitchCount(count);
    // Counts are clamped to the range 1 through 10.
    EXPECT_EQ(s->SwitchCount, 1);
    count = 11;
    s->SetSwitchCount(count);
    EXPECT_EQ(s->SwitchCount, 10);
}

TEST_F(Switch, TurnedUprightTheSwitchesKeepTheirSize) {
    TQDSwitch* s = Make("#5", 3);
    int width = 3 * 40 + 12, height = 38 + 12;
    s->SetWidth(width);
    s->SetHeight(height);
    ASSERT_EQ(s->Switches[0]->size(), QSize(40, 38));
    std::int32_t vertical = 1;
    s->SetOrientation(vertical);
    // The frame takes 6 on each side: upright, 3 switches of 38 stack to 114 + 12 = 126 high, and
    // one switch of 40 gives 52 wide.
    EXPECT_EQ(s->size(), QSize(52, 126));
    EXPECT_EQ(s->Switches[0]->size(), QSize(40, 38));
    EXPECT_EQ(s->Switches[2]->pos(), QPoint(6, 6 + 2 * 38));
    std::int32_t horizontal = 0;
    s->SetOrientation(horizontal);
    // Back to horizontal, the bar is 3 * 40 + 12 = 132 wide, and the height returns to 50.
    EXPECT_EQ(s->size(), QSize(132, 50));
}

TEST_F(Switch, TheCaptionGrowsAndShrinksTheBar) {
    TQDSwitch* s = Make("#5");
    std::string name = "Stufe";
    s->SetDenom(name);
    const QRect before = s->Switches[0]->geometry();
    // The flags have no setters of their own: they change through the schema.
    auto show = [s](const char* flag, bool on) {
        s->EntrySet->Find(flag)->LoadValue(*s, on ? "true" : "false");
    };
    show("showDenom", true);
    // The caption row is the label's font height plus 4; the bar grows by that amount and switch 0
    // moves down by it.
    const int h = QFontMetrics(s->CaptionLabel->font()).height() + 4;
    EXPECT_EQ(s->CaptionHeight, h);
    EXPECT_EQ(s->height(), 50 + h);
    EXPECT_EQ(s->CaptionLabel->text(), QStringLiteral("Stufe"));
    EXPECT_EQ(s->Switches[0]->geometry(), before.translated(0, h));
    show("showSource", true);
    EXPECT_EQ(s->CaptionLabel->text(), QStringLiteral("Stufe=#5"));
    // Adding the source changes the text to "Stufe=#5" but not the height.
    EXPECT_EQ(s->height(), 50 + h);
    show("showDenom", false);
    EXPECT_EQ(s->CaptionLabel->text(), QStringLiteral("=#5"));
    show("showSource", false);
    // Only with both flags off does the row go and the bar shrink back.
    EXPECT_EQ(s->height(), 50);
    EXPECT_EQ(s->Switches[0]->geometry(), before);
}

// ---------------------------------------------------------------- file and page

TEST_F(Switch, TheFileKeepsTheCaptionsOfTheShownSwitches) {
    TQDSwitch* s = Make("#5", 5);
    for (int i = 0; i < 5; ++i) {
        std::string caption = "S" + std::to_string(i);
        s->SetCaption(i, caption);
    }
    std::int32_t count = 3;
    s->SetSwitchCount(count);
    const std::string saved = Saved();
    // With 3 of 5 switches shown, the file holds switchQty, then captions 0 to 2, with the font
    // directly after.
    EXPECT_NE(saved.find("switchQty 3\ncaption0 \"S0\"\ncaption1 \"S1\"\ncaption2 \"S2\"\nfont"),
              std::string::npos)
        << saved;

    // A caption for a switch the bar does not have is ignored, also one read before the
    // count; the pressed states are not kept.
    TSheet::Current()->DeleteElements();
    TFileLoad::LoadText("QDSWITCH\ncaption2 \"früh\"\nswitchQty 3\ncaption1 \"B\"\ncaption2 "
                        "\"C\"\ncaption3 \"D\"\n");
    ASSERT_EQ(TSheet::Current()->Elements().size(), 1u);
    auto* back = dynamic_cast<TQDSwitch*>(TSheet::Current()->Elements()[0]);
    ASSERT_NE(back, nullptr);
    // Switch 0 keeps its default "Aus"; caption3 lies beyond the count, so switch 3 stays empty;
    // the loaded bar starts with switch 0 pressed.
    EXPECT_EQ(back->Switches[0]->Caption(), QStringLiteral("Aus"));
    EXPECT_EQ(back->Switches[1]->Caption(), QStringLiteral("B"));
    EXPECT_EQ(back->Switches[2]->Caption(), QStringLiteral("C"));
    EXPECT_EQ(back->Switches[3]->Caption(), QString());
    EXPECT_EQ(PressedStates(back), (B{1, 0, 0}));
}

TEST_F(Switch, ThePageShowsACaptionRowPerSwitch) {
    SelectPage(piEdit);
    TQDSwitch* s = Make("#5", 3);
    Make("#6", 8); // saved while the other is edited
    Process();
    Click(s->EditComp);
    // Clicking the edit component makes this switch bar the element the property editor shows.
    ASSERT_EQ(TPropertyEditor::EditedElement(), static_cast<TFLTarget*>(s));
    TEEEIntFeld* count = nullptr;
    std::vector<TEEEZeichenfeld*> captions;
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows) {
        // The first int row is taken as the switch count, and every text row counts as a caption
        // row.
        if (auto* r = dynamic_cast<TEEEIntFeld*>(row); r && !count) count = r;
        if (auto* r = dynamic_cast<TEEEZeichenfeld*>(row)) captions.push_back(r);
    }
    ASSERT_NE(count, nullptr);
    // There are ten caption rows, one per possible switch, each labelled with its index.
    ASSERT_EQ(captions.size(), 10u);
    EXPECT_EQ(captions[2]->Label->text(), QStringLiteral("Beschriftung (=2)"));
    // Returns how many rows from the top are visible, or -1 when a visible row follows a hidden
    // one.
    auto shown = [&] {
        int n = 0;
        while (n < 10 && !captions[std::size_t(n)]->isHidden())
            ++n;
        for (int i = n; i < 10; ++i)
            if (!captions[std::size_t(i)]->isHidden()) return -1;
        return n;
    };
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(captions[1]->Edit->text(), QStringLiteral("Ein"));
    (void)Saved();
    EXPECT_EQ(shown(), 3);

    TypeAndEnter(count->Edit, QStringLiteral("4"));
    EXPECT_EQ(s->SwitchCount, 4);
    EXPECT_EQ(shown(), 4);
    // The newly shown row is placed directly below the one before it.
    EXPECT_EQ(captions[3]->y(), captions[2]->y() + captions[2]->height());
    TypeAndEnter(captions[3]->Edit, QStringLiteral("Voll"));
    EXPECT_EQ(s->Switches[3]->Caption(), QStringLiteral("Voll"));
    // Switch 2 keeps its empty caption; editing row 3 changes only switch 3.
    EXPECT_EQ(s->Switches[2]->Caption(), QString());
}

// ---------------------------------------------------------------- look

TEST(SwitchFace, ShadedFromLightToDarkerBetweenTheEdges) {
    // 40 high: an upper band of 15 rows from 245 to 221, then 23 rows from 220 to 205.
    EXPECT_EQ(TSwitch::FaceGrey(1, 40), 245);
    // Rows 1 to 15 go from 245 to 221, a drop of 24 over 14 steps; row 8 is 7 steps in, so it is
    // 12 darker.
    EXPECT_EQ(TSwitch::FaceGrey(8, 40), 245 - 12);
    EXPECT_EQ(TSwitch::FaceGrey(15, 40), 221);
    EXPECT_EQ(TSwitch::FaceGrey(16, 40), 220);
    EXPECT_EQ(TSwitch::FaceGrey(27, 40), 220 - 7); // 11 * 15 / 22 rounds toward zero
    // Row 38 reaches the bottom of the lower band, 205.
    EXPECT_EQ(TSwitch::FaceGrey(38, 40), 205);
    // Very low switches keep bands of at least two rows.
    EXPECT_EQ(TSwitch::FaceGrey(2, 4), 221);
}

// In switch bar mode a new bar starts with switch 0 pressed, so each screenshot shows one pressed
// and one released switch.
TEST_F(Switch, BothFacesOnTheRunAndEditPages) {
    SelectPage(piEdit);
    TQDSwitch* s = Make("#5", 3, TQDSwitch::smSwitchBar);
    int width = 3 * 40 + 12;
    s->SetWidth(width);
    s->move(20, 20);
    Process(20);
    const QImage edit(SaveScreenshot(s->EditComp, QStringLiteral("switch_edit")));
    // Unchecking the compile state keeps the run frame in its default colour.
    form->RunPage->CheckBoxCompileState->setChecked(false);
    SelectPage(piRun);
    Process(20);
    const QImage run(SaveScreenshot(s, QStringLiteral("switch_run")));

    // Switch 0 pressed, switch 1 released, each 40 x 38 from x = 6 + 40 i, y = 6.
    for (const QImage* img : {&edit, &run}) {
        ASSERT_EQ(img->size(), QSize(132, 50));
        auto colour = [&](int x, int y) { return img->pixelColor(x, y); };
        EXPECT_EQ(TColorOf(colour(1, 1)), TQDElement::kDefaultFrameColor);
        // The pressed switch looks sunken: shades on the outer and inner top-left edges, light on
        // the bottom-right edges, and its own face colour.
        EXPECT_EQ(colour(6 + 0, 6 + 0), TSwitch::kPressedOuterShade);
        EXPECT_EQ(colour(6 + 1, 6 + 1), TSwitch::kPressedInnerShade);
        EXPECT_EQ(colour(6 + 39, 6 + 37), TSwitch::kPressedOuterLight);
        EXPECT_EQ(colour(6 + 38, 6 + 36), TSwitch::kPressedInnerLight);
        EXPECT_EQ(colour(6 + 4, 6 + 4), TSwitch::kPressedFace);
        // The released switch looks raised, white at the top-left and shaded at the bottom-right,
        // with its face graded from 245 near the top to 205 near the bottom, as FaceGrey gives.
        EXPECT_EQ(colour(46 + 0, 6 + 0), QColor(Qt::white));
        EXPECT_EQ(colour(46 + 39, 6 + 37), TSwitch::kReleasedShade);
        EXPECT_EQ(colour(46 + 3, 6 + 1), QColor(245, 245, 245));
        EXPECT_EQ(colour(46 + 3, 6 + 36), QColor(205, 205, 205));
        // The captions "Aus" and "Ein" in dark text in the middle of their switches.
        EXPECT_GT(CountPixels(*img, QRect(6 + 5, 6 + 10, 30, 18), IsDark), 10);
        EXPECT_GT(CountPixels(*img, QRect(46 + 5, 6 + 10, 30, 18), IsDark), 10);
    }
}

} // namespace
