// SPDX-License-Identifier: GPL-3.0-or-later
// The analog gauge: where the needle is drawn, the labels of its ticks, its captions and
// read-outs, how it keeps its scale when captions come and go or it is turned, when it
// draws again, and its page.
#include "support/WindowFixture.h"

#include "instruments/uQDAnalogDisp.h"
#include "instruments/uQDNumericDisp.h"
#include "project/uFileLoader.h"
#include "ui/uEERows.h"

#include <QFontMetrics>
#include <string>
#include <vector>

using namespace quandor_test;

namespace {

// The exact colour, as TColorOf returns it, that the needle's outer pixels must have.
constexpr std::uint32_t kRed = 0x0000FF;
// The needle's middle stripe over a black tick: 40 % of the red.
constexpr std::uint32_t kRedOverTick = 0x000066;

// Gauges are created on the current sheet, so tests that switch pages or load projects find them
// there.
class AnalogDisp : public WindowFixture {
protected:
    TQDAnalogDisp* Make(const std::string& source = std::string()) {
        auto* g = new TQDAnalogDisp(TSheet::Current());
        std::string s = source;
        g->SetSourceText(s);
        return g;
    }
    // The gauge's setters take their argument by non-const reference, so the flag is passed
    // through the local copy on. The default of true switches a feature on.
    static void Set(TQDAnalogDisp* g, void (TQDAnalogDisp::*setter)(bool&), bool on = true) {
        (g->*setter)(on);
    }
    // Draws the gauge on the run page after a value arrived, and saves the picture.
    QImage ShowOnRunPage(TQDAnalogDisp* g, const std::string& received, const QString& name) {
        // After switching to the run page and simulating the receive, Process(20) lets the value
        // reach the gauge before the screenshot is taken.
        form->RunPage->CheckBoxCompileState->setChecked(false);
        SelectPage(piRun);
        Terminal->SimulateReceive(received);
        Process(20);
        return QImage(SaveScreenshot(g, name));
    }
};

// ---------------------------------------------------------------- needle

struct NeedleCase {
    // Also names the generated test, through the lambda given to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    bool vertical;
    const char* received;
    int centre; // the needle's middle, in the gauge's pixels along the scale
};

class AnalogDispNeedle : public AnalogDisp, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(AnalogDispNeedle, StandsWhereTheValueIsOnTheScale) {
    const NeedleCase c = GetParam();
    // The gauge reads channel 5 and sits at (20,20). A vertical case turns it before the value
    // arrives.
    TQDAnalogDisp* g = Make("#5");
    g->move(20, 20);
    if (c.vertical) {
        int vertical = 1;
        g->SetOrientation(vertical);
    }
    const QImage img =
        ShowOnRunPage(g, c.received, QStringLiteral("analogdisp_needle_%1").arg(c.name));
    ASSERT_FALSE(img.isNull());
    // The scale starts inside the frame: 6 pixels, and 14 to its middle across.
    const int across = 6 + 14;
    // For a vertical gauge the pixel coordinates are swapped, so the same along/across checks hold
    // in both orientations.
    const auto at = [&](int along, int acrossAt) {
        return TColorOf(c.vertical ? img.pixelColor(acrossAt, along)
                                   : img.pixelColor(along, acrossAt));
    };
    // A band of two red pixels on each side of a lighter middle, over the whole scale.
    for (int d : {-2, -1, 1, 2}) {
        // Two pixels on each side of the middle are pure red, both at row 20 across the scale and
        // at its edge, row 6.
        EXPECT_EQ(at(c.centre + d, across), kRed) << d;
        EXPECT_EQ(at(c.centre + d, 6), kRed) << d;
    }
    // At the edge the middle is red too. Over the tick row, the middle is dimmed to kRedOverTick.
    EXPECT_EQ(at(c.centre, 6 + 1), kRed);
    EXPECT_EQ(at(c.centre, across), kRedOverTick);
    // Three pixels away there is no red, so the needle is exactly five pixels wide.
    EXPECT_NE(at(c.centre - 3, across), kRed);
    EXPECT_NE(at(c.centre + 3, across), kRed);
    // Nowhere else.
    int red = 0;
    // Scanning the whole length at row 20 must find only the four side pixels, so no second needle
    // or stray red is drawn.
    for (int along = 0; along < (c.vertical ? img.height() : img.width()); ++along)
        red += at(along, across) == kRed;
    EXPECT_EQ(red, 4);
}

// The default scale is 188 wide: ticks from 23 to 164, 141 pixels, 6 inside the frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalogDispNeedle,
    ::testing::Values(NeedleCase{"zero", false, "#5F0;", 6 + 23},
                      NeedleCase{"half", false, "#5F50;", 6 + 93},
                      NeedleCase{"full", false, "#5F100;", 6 + 164},
                      NeedleCase{"below", false, "#5F-20;", 6 + 23},
                      NeedleCase{"above", false, "#5F1e9;", 6 + 164},
                      // Upwards from the bottom: 25 % is 35 pixels above the end at 164.
                      NeedleCase{"vertical", true, "#5F25;", 6 + 164 - 35}),
    [](const ::testing::TestParamInfo<NeedleCase>& info) { return std::string(info.param.name); });

// Picture draws only when needed, and DrawCount counts real redraws.
TEST_F(AnalogDisp, DrawsAgainOnlyWhenWhatItShowsChanged) {
    TQDAnalogDisp* g = Make("#5");
    SelectPage(piRun);
    Terminal->SimulateReceive("#5F100;");
    g->Scale->Picture();
    const int draws = g->Scale->DrawCount();
    // The same value, and one the needle cannot show apart from it, change nothing.
    Terminal->SimulateReceive("#5F100;");
    // 150 lies above the default maximum of 100 and is drawn at the same end, so no redraw is
    // expected.
    Terminal->SimulateReceive("#5F150;");
    g->Scale->Picture();
    EXPECT_EQ(g->Scale->DrawCount(), draws);
    // 40 moves the needle, and a new needle colour alters the picture. Each of them costs exactly
    // one redraw.
    Terminal->SimulateReceive("#5F40;");
    g->Scale->Picture();
    EXPECT_EQ(g->Scale->DrawCount(), draws + 1);
    TColor green = 0x00FF00;
    g->SetNeedleColor(green);
    g->Scale->Picture();
    EXPECT_EQ(g->Scale->DrawCount(), draws + 2);
}

TEST_F(AnalogDisp, CountsOfZeroAndTooManyDecimalsAreKeptInBounds) {
    // Loads a gauge with out-of-range settings. 99 decimals are cut to 18, a spacing of 0 and a
    // subspacing of -3 become 1, and minimum equals maximum. Drawing must still give a picture
    // despite a thickness of 1e300 and a slideSpacing of 0.
    TFileLoad::LoadText("QDANALOGDISP\n"
                        "source \"#5\"\n"
                        "scaleLabeling true\n"
                        "decimal 99\n"
                        "minScale 5\n"
                        "maxScale 5\n"
                        "spacing 0\n"
                        "subspacing -3\n"
                        "thickness 1e300\n"
                        "slideSpacing 0\n");
    auto* g = dynamic_cast<TQDAnalogDisp*>(TSheet::Current()->Elements().front());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Scale->Spacing, 1);
    EXPECT_EQ(g->Scale->SubSpacing, 1);
    EXPECT_EQ(g->Steps, 1);
    EXPECT_EQ(g->Decimals, 18);
    g->ShowValue(7);
    EXPECT_EQ(g->Scale->NeedlePos, 0); // a scale without range shows everything at its start
    EXPECT_FALSE(g->Scale->Picture().isNull());
    // With no range, the first label shows the common value 5.
    EXPECT_EQ(g->ScaleLabels[0]->Text(), QStringLiteral("5"));
}

// ---------------------------------------------------------------- labels

std::vector<TDisplayLabel*> Shown(const std::vector<TDisplayLabel*>& labels) {
    // Keeps the labels that are not hidden, in their original order.
    std::vector<TDisplayLabel*> shown;
    for (TDisplayLabel* l : labels)
        if (!l->isHidden()) shown.push_back(l);
    return shown;
}

TEST_F(AnalogDisp, LabelsTheMajorTicksBelowTheScale) {
    // The default range 0..100 has five major ticks, with labels centred under the tick positions
    // 6+23 = 29 up to 6+164 = 170. 64 is 6+23+35.25, rounded. Each label sits directly below the
    // scale.
    TQDAnalogDisp* g = Make();
    const QSize scale = g->Scale->size();
    Set(g, &TQDAnalogDisp::SetScaleLabeling);
    // The gauge grows by the labels' height; the scale keeps its size.
    const int th = QFontMetrics(g->ScaleLabels[0]->font()).height();
    EXPECT_EQ(g->Scale->size(), scale);
    EXPECT_EQ(g->height(), TQDAnalogDisp::kDefaultHeight + th);
    const std::vector<TDisplayLabel*> shown = Shown(g->ScaleLabels);
    ASSERT_EQ(shown.size(), 5u);
    const char* texts[] = {"0", "25", "50", "75", "100"};
    const int centres[] = {29, 64, 99, 134, 170};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shown[i]->Text(), QString::fromLatin1(texts[i]));
        EXPECT_EQ(shown[i]->x() + shown[i]->width() / 2, centres[i]) << texts[i];
        EXPECT_EQ(shown[i]->y(), 6 + scale.height());
    }
    SaveScreenshot(g, QStringLiteral("analogdisp_labels"));
}

TEST_F(AnalogDisp, CrowdedLabelsMakeRoomAndTheEndIsAlwaysLabelled) {
    TQDAnalogDisp* g = Make();
    Set(g, &TQDAnalogDisp::SetScaleLabeling);
    // A spacing of 10 gives labels 0 to 10, and seven-digit texts cannot all fit. Some are hidden,
    // but the first and the last stay visible, at least five pixels apart.
    int decimals = 0, spacing = 10;
    double max = 1000000;
    g->SetDecimals(decimals);
    g->SetSpacing(spacing);
    g->SetMaxScale(max);
    const std::vector<TDisplayLabel*> shown = Shown(g->ScaleLabels);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_LT(shown.size(), 11u);
    EXPECT_EQ(shown.front(), g->ScaleLabels[0]);
    EXPECT_EQ(shown.back(), g->ScaleLabels[10]);
    EXPECT_EQ(shown.back()->Text(), QStringLiteral("1000000"));
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_LT(shown[i - 1]->geometry().right() + 5, shown[i]->x()) << "labels overlap";

    // Steps that add up to almost 0 are labelled 0.
    double min = -1, one = 1;
    // On -1..1 with 0.2 steps, label 5 is the sum -1+5*0.2 and label 3 is -1+3*0.2 = -0.4.
    decimals = 1;
    g->SetMinScale(min);
    g->SetMaxScale(one);
    g->SetDecimals(decimals);
    EXPECT_EQ(g->ScaleLabels[5]->Text(), QStringLiteral("0"));
    EXPECT_EQ(g->ScaleLabels[3]->Text(), QStringLiteral("-0.4"));
}

TEST_F(AnalogDisp, VerticalLabelsStandBesideTheScale) {
    // Turned upright, label 0 is centred on the bottom tick at 170 and label 4 on the top tick at
    // 29. All labels stand right of the scale, and the scale keeps 188 pixels of length.
    TQDAnalogDisp* g = Make();
    int vertical = 1;
    g->SetOrientation(vertical);
    Set(g, &TQDAnalogDisp::SetScaleLabeling);
    const std::vector<TDisplayLabel*> shown = Shown(g->ScaleLabels);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(g->ScaleLabels[0]->Text(), QStringLiteral("0"));
    EXPECT_FALSE(g->ScaleLabels[0]->isHidden());
    EXPECT_FALSE(g->ScaleLabels[4]->isHidden());
    // Minimum at the bottom, maximum at the top, all right of the scale.
    const int th = QFontMetrics(g->ScaleLabels[0]->font()).height();
    EXPECT_EQ(g->ScaleLabels[0]->y() + th / 2, 6 + 164);
    EXPECT_EQ(g->ScaleLabels[4]->y() + th / 2, 6 + 23);
    for (TDisplayLabel* l : shown)
        EXPECT_GE(l->x(), g->Scale->geometry().right());
    EXPECT_EQ(g->Scale->size(), QSize(28, 188));
}

// ---------------------------------------------------------------- captions

struct CaptionCase {
    // One of TQDScale::mdIn, mdOut or mdInOut. The flags switch on each part of the captions.
    int mode;
    bool name, source, unit, numeric, outName, outSource;
    const char* in;  // the input caption, or null when hidden
    const char* out; // the output caption, or null when hidden
};

class AnalogDispCaptions : public AnalogDisp, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(AnalogDispCaptions, ShowWhatIsAskedForInTheMode) {
    const CaptionCase c = GetParam();
    // The input caption is built from channel 3 with the name "Pegel" and the unit "m". The output
    // caption is built from the name "Soll" and the source "#6".
    TQDAnalogDisp* g = Make("#3");
    std::string name = "Pegel", outName = "Soll", out = "#6", unit = "m";
    g->SetDenom(name);
    g->SetOutDenom(outName);
    g->SetOutSource(out);
    g->SetUnitText(unit);
    int mode = c.mode;
    g->SetMode(mode);
    Set(g, &TQDAnalogDisp::SetShowName, c.name);
    Set(g, &TQDAnalogDisp::SetShowSource, c.source);
    Set(g, &TQDAnalogDisp::SetShowUnit, c.unit);
    Set(g, &TQDAnalogDisp::SetShowNumeric, c.numeric);
    Set(g, &TQDAnalogDisp::SetShowOutName, c.outName);
    Set(g, &TQDAnalogDisp::SetShowOutSource, c.outSource);
    EXPECT_EQ(g->InCaption->isHidden(), c.in == nullptr);
    EXPECT_EQ(g->OutCaption->isHidden(), c.out == nullptr);
    if (c.in) {
        EXPECT_EQ(g->InCaption->Text(), QString::fromUtf8(c.in));
    }
    if (c.out) {
        EXPECT_EQ(g->OutCaption->Text(), QString::fromUtf8(c.out));
    }
    // The scale keeps its size below however many captions.
    EXPECT_EQ(g->Scale->size(), QSize(188, 28));
    // With no caption the scale starts 6 pixels in. Otherwise it starts below the captions, with a
    // further 5-pixel gap.
    EXPECT_EQ(g->Scale->y(), g->CaptionHeight > 0 ? 6 + g->CaptionHeight + 5 : 6);
}

// Name, unit and source read "Pegel in m=#3". With the read-out on, the unit leaves the caption,
// which ends in "=". The output caption uses "->". A mode hides the caption of the side it does
// not use, and with every flag off both captions are hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalogDispCaptions,
    ::testing::Values(
        CaptionCase{TQDScale::mdIn, true, true, true, false, true, true, "Pegel in m=#3", nullptr},
        // With the read-out the unit follows the number.
        CaptionCase{TQDScale::mdIn, true, true, true, true, false, false, "Pegel=#3=", nullptr},
        CaptionCase{TQDScale::mdOut, true, true, false, false, true, true, nullptr, "Soll->#6"},
        CaptionCase{TQDScale::mdInOut, true, false, false, true, true, false, "Pegel=", "Soll="},
        CaptionCase{TQDScale::mdInOut, false, false, false, false, false, false, nullptr,
                    nullptr}));

TEST_F(AnalogDisp, ReadOutsShowTheValueAndTheKnobWhileDragging) {
    // In mdInOut with unit V and one decimal, 12.345 is shown as "12.3V". The output read-out
    // starts at "0V".
    TQDAnalogDisp* g = Make("#5");
    std::string unit = "V";
    int mode = TQDScale::mdInOut, decimals = 1;
    g->SetUnitText(unit);
    g->SetMode(mode);
    g->SetDecimals(decimals);
    Set(g, &TQDAnalogDisp::SetShowUnit);
    Set(g, &TQDAnalogDisp::SetShowNumeric);
    g->ShowValue(12.345);
    EXPECT_EQ(g->InNumber->Text(), QStringLiteral("12.3V"));
    EXPECT_FALSE(g->InNumber->isHidden());
    EXPECT_FALSE(g->OutNumber->isHidden());
    EXPECT_EQ(g->OutNumber->Text(), QStringLiteral("0V"));
    // 43 % of the scale, in 20 steps.
    SendMouse(g->Scale, QEvent::MouseButtonPress, QPoint(23 + 61, 14), Qt::LeftButton);
    // 61 of the 141 scale pixels is 43.3 %, which lands on 45 among steps of 5. The read-out shows
    // no decimal here.
    EXPECT_EQ(g->OutNumber->Text(), QStringLiteral("45V"));
    SendMouse(g->Scale, QEvent::MouseButtonRelease, QPoint(23 + 61, 60), Qt::LeftButton);
    // Once the button is released, the output read-out is back at "0V".
    EXPECT_EQ(g->OutNumber->Text(), QStringLiteral("0V"));
}

TEST_F(AnalogDisp, TurnedTheScaleKeepsItsLength) {
    // The scale swaps its sides when turned and keeps its length of 188. The gauge becomes 2*6+28
    // = 40 wide, and the name caption does not widen it. Turning it back restores the width of
    // 200.
    TQDAnalogDisp* g = Make();
    std::string name = "Druck";
    g->SetDenom(name);
    Set(g, &TQDAnalogDisp::SetShowName);
    ASSERT_EQ(g->Scale->size(), QSize(188, 28));
    int orientation = 1;
    g->SetOrientation(orientation);
    EXPECT_EQ(g->Scale->size(), QSize(28, 188));
    EXPECT_EQ(g->width(), 2 * 6 + 28);
    orientation = 0;
    g->SetOrientation(orientation);
    EXPECT_EQ(g->Scale->size(), QSize(188, 28));
    EXPECT_EQ(g->width(), 200);
}

// ---------------------------------------------------------------- page

TEST_F(AnalogDisp, ThePageEnablesTheRowsOfTheMode) {
    // On the edit page, clicking EditComp opens the property editor for g.
    SelectPage(piEdit);
    TQDAnalogDisp* g = Make();
    Process();
    Click(g->EditComp);
    ASSERT_EQ(TPropertyEditor::EditedElement(), static_cast<TFLTarget*>(g));
    TEEEAuswahlbox* mode = nullptr;
    TEEEEingangUAuswahl* input = nullptr;
    TEEEAusgangUAuswahl* output = nullptr;
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows) {
        // Only the first selection box is taken as the mode row. Any later ones are skipped.
        if (auto* box = dynamic_cast<TEEEAuswahlbox*>(row); box && !mode) mode = box;
        if (auto* in = dynamic_cast<TEEEEingangUAuswahl*>(row)) input = in;
        if (auto* out = dynamic_cast<TEEEAusgangUAuswahl*>(row)) output = out;
    }
    ASSERT_TRUE(mode && input && output);
    EXPECT_EQ(mode->Label->text(), QStringLiteral("Modus"));
    EXPECT_TRUE(input->isEnabled());
    EXPECT_FALSE(output->isEnabled());
    // Changing the mode in the combo writes it to the gauge's Mode. mdIn enables only the input
    // row, mdOut only the output row, and mdInOut both.
    mode->Combo->setCurrentIndex(TQDScale::mdOut);
    EXPECT_EQ(g->Mode.load(), TQDScale::mdOut);
    EXPECT_FALSE(input->isEnabled());
    EXPECT_TRUE(output->isEnabled());
    mode->Combo->setCurrentIndex(TQDScale::mdInOut);
    EXPECT_TRUE(input->isEnabled());
    EXPECT_TRUE(output->isEnabled());
    SaveScreenshot(form->PanelProperties, QStringLiteral("analogdisp_properties"));
}

} // namespace
