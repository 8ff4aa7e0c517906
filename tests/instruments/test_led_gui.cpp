// SPDX-License-Identifier: GPL-3.0-or-later
// The LED: which colour a value lights, the colour count with its entries and rows, and the
// caption.
#include "support/WindowFixture.h"
#include "workspace/PropertyTestSupport.h"

#include "instruments/uQDLed.h"
#include "project/uFileLoader.h"
#include "ui/uEERows.h"
#include "workspace/uEditMode.h"

#include <string>
#include <vector>

using namespace quandor_test;

namespace {

// A fixture that makes LEDs on the current sheet and reads back the saved text and the colour rows
// of a property page.
class Led : public WindowFixture {
protected:
    // Creates the LED on the current sheet and sets its colour count before returning it.
    TQDled* Make(int qty) {
        auto* led = new TQDled(TSheet::Current());
        led->SetColorQty(qty);
        return led;
    }
    // Returns the whole current sheet as saved text, with every LED's section in it.
    std::string Saved() {
        CurrentSheetProject project;
        return TFileLoad::SaveText(project);
    }
    // The colour rows of the LED's page, 1 to 10.
    std::vector<TEEEFarbe*> LightRows(TEEListing* page) {
        std::vector<TEEEFarbe*> rows;
        for (TEEEintrag* row : page->Rows)
            if (auto* color = dynamic_cast<TEEEFarbe*>(row); color && color->Index >= 1)
                rows.push_back(color);
        return rows;
    }
};

struct ColorCase {
    double value;
    int color; // index into the LED's colours
};

class LedColors : public Led, public ::testing::WithParamInterface<ColorCase> {};

// With three colours, the test shows a value and requires that the frame's fill and two pixels
// inside it all have the expected colour.
TEST_P(LedColors, TheValueRoundedUpPicksTheColour) {
    const ColorCase c = GetParam();
    TQDled* led = Make(3);
    led->ShowValue(c.value);
    const std::uint32_t expected = led->LedColors[std::size_t(c.color)];
    EXPECT_EQ(led->Frame->Fill(), expected) << c.value;
    // The whole inside of the frame shows it.
    EXPECT_EQ(PixelAt(led, QPoint(25, 25)), expected);
    EXPECT_EQ(PixelAt(led, QPoint(7, 42)), expected);
}

// Traces for three colours: 0.2 rounds up to 1, 1.5 to 2, 2.5 to 3. The value 100 stays at 3, and
// -5 stays at 0. The values 0 and 0.0000005 both give 0.
INSTANTIATE_TEST_SUITE_P(Values, LedColors,
                         ::testing::Values(ColorCase{-5, 0}, ColorCase{0, 0},
                                           ColorCase{0.0000005, 0}, ColorCase{0.2, 1},
                                           ColorCase{1, 1}, ColorCase{1.5, 2}, ColorCase{2, 2},
                                           ColorCase{2.5, 3}, ColorCase{100, 3}));

// Counts are held within 1 to 10: 0 becomes 1 and 15 becomes 10. After each change the value 100
// shows the colour at the new highest index.
TEST_F(Led, TheCountStaysWithinOneToTenAndTheColourFollowsIt) {
    TQDled* led = Make(3);
    led->ShowValue(100);
    EXPECT_EQ(led->Frame->Fill(), led->LedColors[3]);
    int qty = 0;
    led->SetColorQty(qty);
    EXPECT_EQ(led->ColorQty, 1);
    EXPECT_EQ(led->Frame->Fill(), led->LedColors[1]);
    qty = 15;
    led->SetColorQty(qty);
    EXPECT_EQ(led->ColorQty, 10);
    EXPECT_EQ(led->Frame->Fill(), led->LedColors[10]);
}

// Three LEDs with 2, 10 and 1 colours must each write only their own colour keys, and the sections
// are expected in the order the LEDs were made.
TEST_F(Led, EachSavesOnlyTheColoursItUses) {
    Make(2);
    Make(10);
    Make(1);
    const std::string text = Saved();
    std::vector<std::vector<std::string>> colorKeys;
    // Searching from at + 1 moves on to the next header.
    for (std::size_t at = text.find("QDLED\n"); at != std::string::npos;
         at = text.find("QDLED\n", at + 1)) {
        colorKeys.emplace_back();
        // For the last section, end is npos and substr runs to the end of the text.
        const std::size_t end = text.find("QDLED\n", at + 1);
        const std::string section = text.substr(at, end - at);
        for (int i = 1; i <= 10; ++i)
            if (section.find("\nledColor" + std::to_string(i) + " ") != std::string::npos)
                colorKeys.back().push_back("ledColor" + std::to_string(i));
    }
    ASSERT_EQ(colorKeys.size(), 3u);
    EXPECT_EQ(colorKeys[0], (std::vector<std::string>{"ledColor1", "ledColor2"}));
    EXPECT_EQ(colorKeys[1].size(), 10u);
    EXPECT_EQ(colorKeys[2], (std::vector<std::string>{"ledColor1"}));
}

// All 10 colour rows exist on the page, and only as many as the count are visible. Editing one row
// changes only that colour, and a second LED shows its own count.
TEST_F(Led, ThePageShowsTheColoursInUseAndEditsEachByItsNumber) {
    SelectPage(piEdit);
    TQDled* led = Make(1);
    Process();
    Click(led->EditComp);
    TEEListing* page = TPropertyEditor::CurrentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(TPropertyEditor::EditedElement(), static_cast<TFLTarget*>(led));
    const std::vector<TEEEFarbe*> lights = LightRows(page);
    ASSERT_EQ(lights.size(), 10u);

    TEEEIntFeld* count = nullptr;
    for (TEEEintrag* row : page->Rows)
        if (auto* field = dynamic_cast<TEEEIntFeld*>(row); field && !count) count = field;
    ASSERT_NE(count, nullptr); // the first number field is the colour count
    // Entering 3 sets the count, and only rows 1 to 3 stay visible.
    TypeAndEnter(count->Edit, QStringLiteral("3"));
    EXPECT_EQ(led->ColorQty, 3);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(!lights[std::size_t(i)]->isHidden(), i < 3) << "row " << i + 1;
    // The rows on show follow each other without gaps.
    int bottom = 0;
    for (TEEEintrag* row : page->Rows) {
        if (row->isHidden()) continue;
        EXPECT_EQ(row->y(), bottom);
        bottom = row->y() + row->height();
    }

    const std::uint32_t before1 = led->LedColors[1], before3 = led->LedColors[3];
    // lights[1] is the row for colour 2; only LedColors[2] may change.
    TypeAndEnter(lights[1]->Edit, QStringLiteral("$00FF0000"));
    EXPECT_EQ(led->LedColors[2], 0xFF0000u);
    EXPECT_EQ(led->LedColors[1], before1);
    EXPECT_EQ(led->LedColors[3], before3);
    EXPECT_EQ(lights[1]->Edit->text(), QStringLiteral("$00FF0000"));
    SaveScreenshot(form->PanelProperties, QStringLiteral("led_properties"));

    // Another LED on the same page shows its own count.
    TQDled* other = Make(5);
    other->move(100, 0);
    Process();
    // Marks are cleared first, so that the click selects only the other LED.
    TEditPanel::ClearMarks();
    Click(other->EditComp);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(!lights[std::size_t(i)]->isHidden(), i < 5) << "row " << i + 1;
}

struct LedCaptionCase {
    bool denom;
    bool source;
    const char* caption;
};

class LedCaption : public Led, public ::testing::WithParamInterface<LedCaptionCase> {};

// The caption joins name and formula as "name=formula". With the name off it shows only "=#5", and
// with both flags off it is empty.
TEST_P(LedCaption, JoinsNameAndFormula) {
    const LedCaptionCase c = GetParam();
    TQDled* led = Make(1);
    std::string name = "Pumpe", source = "#5";
    led->SetDenom(name);
    led->SetSourceText(source);
    // The flags have no setters of their own: they change through the schema.
    led->EntrySet->Find("showDenom")->LoadValue(*led, c.denom ? "true" : "false");
    led->EntrySet->Find("showSource")->LoadValue(*led, c.source ? "true" : "false");
    EXPECT_EQ(led->CaptionLabel->text(), QString::fromUtf8(c.caption));
    // Plain text format keeps the label from treating the caption as rich text.
    EXPECT_EQ(led->CaptionLabel->textFormat(), Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(Flags, LedCaption,
                         ::testing::Values(LedCaptionCase{true, true, "Pumpe=#5"},
                                           LedCaptionCase{true, false, "Pumpe"},
                                           LedCaptionCase{false, true, "=#5"},
                                           LedCaptionCase{false, false, ""}));

} // namespace
