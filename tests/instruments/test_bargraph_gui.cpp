// SPDX-License-Identifier: GPL-3.0-or-later
// The bar graph: how many segments a value lights and from which end, its state before
// the first value, its end labels and caption, its glow, and when it draws again.
#include "support/WindowFixture.h"

#include "instruments/uQDBargraph.h"
#include "instruments/uQDNumericDisp.h"
#include "ui/uEERows.h"

#include <QFontMetrics>
#include <cmath>
#include <string>
#include <vector>

using namespace quandor_test;

namespace {

constexpr std::uint32_t kLight = 0x0080FF;
constexpr std::uint32_t kDark = 0xE9E9E9;
constexpr std::uint32_t kBack = 0x707070;

class Bargraph : public WindowFixture {
protected:
    TQDBargraph* Make(const std::string& source = std::string()) {
        auto* b = new TQDBargraph(TSheet::Current());
        std::string s = source;
        b->SetSourceText(s);
        return b;
    }
    // The colour in the middle of each segment, from the start of the bar. The default
    // bar lies 6 pixels inside the frame; its segments are 6 long every 8 pixels from 5.
    static std::vector<std::uint32_t> Segments(TQDBargraph* b) {
        const QImage img = b->grab().toImage();
        std::vector<std::uint32_t> colours;
        for (int k = 0; k < b->Steps; ++k) {
            const int along = 6 + 5 + 8 * k + 3, across = 6 + 19;
            colours.push_back(TColorOf(b->IsVertical ? img.pixelColor(across, along)
                                                     : img.pixelColor(along, across)));
        }
        return colours;
    }
    // The segments lit, counted from the bottom of a vertical bar or the left of a
    // horizontal one; -1 when the lit ones do not form one run from that end.
    static int Lit(TQDBargraph* b) {
        std::vector<std::uint32_t> colours = Segments(b);
        if (b->IsVertical) std::reverse(colours.begin(), colours.end());
        int lit = 0;
        while (lit < int(colours.size()) && colours[std::size_t(lit)] == kLight)
            ++lit;
        for (std::size_t k = std::size_t(lit); k < colours.size(); ++k)
            if (colours[k] != kDark) return -1;
        return lit;
    }
};

TEST_F(Bargraph, ANewBarIsHalfLitFromTheBottom) {
    TQDBargraph* b = Make();
    EXPECT_EQ(b->size(), QSize(50, 100));
    EXPECT_EQ(b->Bar->geometry(), QRect(6, 6, 38, 88));
    EXPECT_EQ(b->Mode.load(), TQDScale::mdInOut);
    EXPECT_EQ(Segments(b), (std::vector<std::uint32_t>{kDark, kDark, kDark, kDark, kDark, kLight,
                                                       kLight, kLight, kLight, kLight}));
    SaveScreenshot(b, QStringLiteral("bargraph_new"));
}

struct LevelCase {
    const char* source;
    const char* received;
    int lit;
};

class BargraphLights : public Bargraph, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BargraphLights, WholeSegmentsForAValue) {
    const LevelCase c = GetParam();
    TQDBargraph* b = Make(c.source);
    form->RunPage->CheckBoxCompileState->setChecked(false);
    SelectPage(piRun);
    Terminal->SimulateReceive(c.received);
    EXPECT_EQ(Lit(b), c.lit) << c.source << " on " << c.received;
}

INSTANTIATE_TEST_SUITE_P(Cases, BargraphLights,
                         ::testing::Values(LevelCase{"#5", "#5F25;", 2}, // 2.5 to the even 2
                                           LevelCase{"#5", "#5F75;", 8}, // 7.5 to the even 8
                                           LevelCase{"#5", "#5F54;", 5},
                                           LevelCase{"#5", "#5F-5;", 0},
                                           LevelCase{"#5", "#5F150;", 10},
                                           LevelCase{"#5/0", "#5F1;", 0}, // not a number
                                           LevelCase{"#5*10", "#5F3,3;", 3}));

TEST_F(Bargraph, LightsFromTheLeftWhenHorizontal) {
    TQDBargraph* b = Make("#5");
    int horizontal = 0;
    b->SetOrientation(horizontal);
    EXPECT_EQ(b->size(), QSize(100, 50));
    EXPECT_EQ(b->Bar->size(), QSize(88, 38));
    b->ShowValue(30);
    EXPECT_EQ(Lit(b), 3);
    SaveScreenshot(b, QStringLiteral("bargraph_horizontal"));
}

TEST_F(Bargraph, ValuesInTheModeOutChangeNothing) {
    TQDBargraph* b = Make("#5");
    int mode = TQDScale::mdOut;
    b->SetMode(mode);
    SelectPage(piRun);
    Terminal->SimulateReceive("#5F90;");
    EXPECT_EQ(Lit(b), 0);
}

// The edit page shows a half-lit preview; in run mode a bar that has had no value yet is
// dark, as a lit part would claim a value that never came.
TEST_F(Bargraph, BeforeItsFirstValueTheRunPageShowsItDark) {
    TQDBargraph* b = Make("#5");
    EXPECT_EQ(Lit(b), 5);
    SelectPage(piRun);
    EXPECT_EQ(Lit(b), 0);
    SaveScreenshot(b, QStringLiteral("bargraph_run_before_value"));
    SelectPage(piEdit);
    EXPECT_EQ(Lit(b), 5);
    SelectPage(piRun);
    Terminal->SimulateReceive("#5F30;");
    EXPECT_EQ(Lit(b), 3);
    SelectPage(piEdit);
    EXPECT_EQ(Lit(b), 3);
}

TEST_F(Bargraph, ClearingValuesDarkensItOnlyOnceANumberCame) {
    TQDBargraph* b = Make("#5");
    SelectPage(piRun);
    form->RunPage->ButtonValResetClick();
    EXPECT_EQ(Lit(b), 0);
    Terminal->SimulateReceive("#5F80;");
    EXPECT_EQ(Lit(b), 8);
    form->RunPage->ButtonValResetClick();
    EXPECT_EQ(Lit(b), 0);
}

TEST_F(Bargraph, DrawsAgainOnlyWhenTheLitSegmentsChange) {
    TQDBargraph* b = Make("#5");
    b->ShowValue(50);
    b->Bar->Picture();
    const int draws = b->Bar->DrawCount();
    b->ShowValue(54);
    b->Bar->Picture();
    EXPECT_EQ(b->Bar->DrawCount(), draws);
    b->ShowValue(56);
    b->Bar->Picture();
    EXPECT_EQ(b->Bar->DrawCount(), draws + 1);
}

TEST_F(Bargraph, TheLitRunGlowsIntoTheBackground) {
    TQDBargraph* b = Make();
    // The lit run ends at the bar's bottom segment, 83 pixels down the bar.
    const int x = 6 + 19, end = 6 + 83;
    QImage img = b->grab().toImage();
    EXPECT_EQ(TColorOf(img.pixelColor(x, end)), 0x3878B7u);     // half light, half background
    EXPECT_EQ(TColorOf(img.pixelColor(x, end + 1)), 0x59738Cu); // a fifth light
    EXPECT_EQ(TColorOf(img.pixelColor(x, end + 2)), kBack);
    // Left and right of the lit segments, in the margin.
    EXPECT_EQ(TColorOf(img.pixelColor(6 + 4, 6 + 80)), 0x3878B7u);
    EXPECT_EQ(TColorOf(img.pixelColor(6 + 2, 6 + 80)), kBack);
    bool off = false;
    b->SetEffectA(off);
    img = b->grab().toImage();
    EXPECT_EQ(TColorOf(img.pixelColor(x, end)), kBack);
    EXPECT_EQ(TColorOf(img.pixelColor(6 + 4, 6 + 80)), kBack);
    SaveScreenshot(b, QStringLiteral("bargraph_no_glow"));
}

TEST_F(Bargraph, EndLabelsTakeTheirRoomBesideTheBar) {
    TQDBargraph* b = Make();
    bool on = true;
    b->SetShowMarks(on);
    const QFontMetrics fm(b->MinLabel->font());
    const int room = fm.horizontalAdvance(QStringLiteral("100")) + 6;
    EXPECT_EQ(b->width(), 50 + room);
    EXPECT_EQ(b->Bar->size(), QSize(38, 88));
    EXPECT_EQ(b->MinLabel->Text(), QStringLiteral("0"));
    EXPECT_EQ(b->MaxLabel->Text(), QStringLiteral("100"));
    EXPECT_FALSE(b->MinLabel->isHidden());
    EXPECT_FALSE(b->MaxLabel->isHidden());
    EXPECT_EQ(b->MinLabel->x(), 38 + 6 + 2);
    // Beside the bottom and the top segment.
    EXPECT_EQ(b->MinLabel->y(), 100 - 6 - 5 - fm.height() + 4);
    EXPECT_EQ(b->MaxLabel->y(), 6 + 5 - 4);
    SaveScreenshot(b, QStringLiteral("bargraph_marks"));

    // No room between the ends for both: only the minimum stays.
    int height = 6 + 6 + 10 + 2 * fm.height();
    b->SetHeight(height);
    EXPECT_FALSE(b->MinLabel->isHidden());
    EXPECT_TRUE(b->MaxLabel->isHidden());
    bool off = false;
    b->SetShowMarks(off);
    EXPECT_EQ(b->width(), 50);
    EXPECT_TRUE(b->MinLabel->isHidden());
}

TEST_F(Bargraph, TheCaptionTakesOneLineForNameAndSource) {
    TQDBargraph* b = Make("#8");
    std::string name = "Tank";
    b->SetDenom(name);
    const int line = QFontMetrics(b->NameLabel->font()).height();
    bool on = true, off = false;
    b->SetShowName(on);
    EXPECT_EQ(b->height(), 100 + line);
    b->SetShowSource(on);
    EXPECT_EQ(b->height(), 100 + line);
    EXPECT_EQ(b->NameLabel->Text(), QStringLiteral("Tank =#8"));
    EXPECT_EQ(b->Bar->y(), 6 + line + 5);
    b->SetShowName(off);
    EXPECT_EQ(b->NameLabel->Text(), QStringLiteral(" =#8"));
    b->SetShowSource(off);
    EXPECT_EQ(b->height(), 100);
    EXPECT_TRUE(b->NameLabel->isHidden());
    EXPECT_EQ(b->Bar->y(), 6);
}

} // namespace
