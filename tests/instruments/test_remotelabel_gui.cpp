// SPDX-License-Identifier: GPL-3.0-or-later
// The remote label: the texts it shows and when, its compile rule, its layout, its
// entry set and page.
#include "support/WindowFixture.h"

#include "instruments/uQDRemoteLabel.h"
#include "project/uFileLoader.h"
#include "ui/uEERows.h"
#include "ui/uFont.h"

using namespace quandor_test;

// Fixture that puts remote labels on the current sheet; Shown reads the label's text, and Tick
// runs one instrument refresh, the step that draws a text Receive has stored.
class RemoteLabel : public WindowFixture {
protected:
    TQDRemoteLabel* Make(const std::string& source = "#5") {
        auto* r = new TQDRemoteLabel(TSheet::Current());
        std::string s = source;
        r->SetSourceText(s);
        return r;
    }
    static QString Shown(TQDRemoteLabel* r) { return r->Label->text(); }
    // As a receive thread delivers it: stored, drawn only at the next tick.
    static void Receive(const char* command) { Terminal->ProcessCommand(command, nullptr, false); }
    void Tick() { form->Hub->InstrumentRefresh(); }
};

// One received command and the label text expected after the next tick; "leer" is what the label
// shows while no text has reached it.
struct LabelShowCase {
    const char* command;
    const char* shown;
};

class RemoteLabelShows : public RemoteLabel, public ::testing::WithParamInterface<LabelShowCase> {};

TEST_P(RemoteLabelShows, TheLastTextAtTheNextTick) {
    const LabelShowCase c = GetParam();
    TQDRemoteLabel* r = Make("#5");
    SelectPage(piRun);
    Receive(c.command);
    // The command has already been processed here, yet the label keeps its starting text until the
    // refresh.
    EXPECT_EQ(Shown(r), QStringLiteral("leer"));
    Tick();
    EXPECT_EQ(Shown(r), QString::fromUtf8(c.shown)) << c.command;
}

// Leading zeros in "#005" still address channel 5, markup shows as plain characters, and UTF-8
// passes through; an "F" number, channel 6 or a leading "/" leaves "leer".
INSTANTIATE_TEST_SUITE_P(
    Texts, RemoteLabelShows,
    ::testing::Values(LabelShowCase{"#5SEins;", "Eins"}, LabelShowCase{"#5S;", ""},
                      LabelShowCase{"#005SNull vorne;", "Null vorne"},
                      LabelShowCase{"#5S<b>kein</b> Markup;", "<b>kein</b> Markup"},
                      LabelShowCase{"#5SGrüße;", "Grüße"},
                      // Numbers, other channels and silent texts do not reach it.
                      LabelShowCase{"#5F3;", "leer"}, LabelShowCase{"#6SAnders;", "leer"},
                      LabelShowCase{"/#5SStill;", "leer"}));

// Once connected, the refresh runs by itself; when two texts arrive back to back, the label ends
// on the second.
TEST_F(RemoteLabel, OnlyTheLastTextBetweenTwoTicksIsDrawn) {
    TQDRemoteLabel* r = Make("#5");
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    Receive("#5SEins;");
    Receive("#5SZwei;");
    EXPECT_TRUE(WaitFor([&] { return Shown(r) == QStringLiteral("Zwei"); }, 2000));
    EXPECT_FALSE(r->ValueChanged);
}

TEST_F(RemoteLabel, AnExpressionIsNoValidSource) {
    TQDRemoteLabel* r = Make("#5+1");
    SelectPage(piRun);
    // An expression such as "#5+1" fails the compile, which outlines the frame in the error colour
    // and keeps received texts off the label.
    EXPECT_FALSE(r->InputOk);
    EXPECT_EQ(r->Frame->Outline(), TQDElement::kCompileErrorColor);
    // SimulateReceive shows its effect without a Tick, which the reset test below also relies on.
    Terminal->SimulateReceive("#5SEins;");
    EXPECT_EQ(Shown(r), QStringLiteral("leer"));
    TQDRemoteLabel* plain = Make("#5");
    // A label made while the run page is already up gets its compile colour only after leaving for
    // the edit page and coming back.
    SelectPage(piEdit);
    SelectPage(piRun);
    EXPECT_EQ(plain->Frame->Outline(), TQDElement::kCompileOkColor);
}

TEST_F(RemoteLabel, ValueResetShowsEmptyAgain) {
    TQDRemoteLabel* r = Make("#5");
    SelectPage(piRun);
    Terminal->SimulateReceive("#5SEins;");
    ASSERT_EQ(Shown(r), QStringLiteral("Eins"));
    form->RunPage->ButtonValResetClick();
    EXPECT_EQ(Shown(r), QStringLiteral("leer"));
    EXPECT_FALSE(r->ValueChanged);
    // The next text shows again.
    Terminal->SimulateReceive("#5SZwei;");
    EXPECT_EQ(Shown(r), QStringLiteral("Zwei"));
}

TEST_F(RemoteLabel, LabelFillsTheInsideOfTheFrame) {
    TQDRemoteLabel* r = Make();
    int w = 300, h = 80, frame = 10;
    r->SetWidth(w);
    r->SetHeight(h);
    // The default frame insets the label by 6 on each side: 300 - 12 = 288 wide, 80 - 12 = 68
    // high.
    EXPECT_EQ(r->Label->geometry(), QRect(6, 6, 288, 68));
    r->SetFrameWidth(frame);
    // A frame of 10 moves the inset to 10: 300 - 20 = 280 and 80 - 20 = 60.
    EXPECT_EQ(r->Label->geometry(), QRect(10, 10, 280, 60));
    int tiny = 10;
    r->SetWidth(tiny);
    // A width of 10 leaves 10 - 20 = -10 inside the frame; the label's width stops at 0.
    EXPECT_EQ(r->Label->width(), 0);
}

TEST_F(RemoteLabel, FontSizeStylesAndColourReachTheLabel) {
    TQDRemoteLabel* r = Make();
    TFontSpec font{"DejaVu Serif", 18, 0x0000FF, {true, true, false, false}};
    r->SetFont(font);
    TFontSpec back;
    r->GetFont(back);
    // The spec reads back equal to what was set, and its size, its first two style flags and its
    // colour reach the label's font and palette.
    EXPECT_EQ(back, font);
    EXPECT_EQ(r->Label->font().pointSize(), 18);
    EXPECT_TRUE(r->Label->font().bold());
    EXPECT_TRUE(r->Label->font().italic());
    EXPECT_EQ(TColorOf(r->Label->palette().color(QPalette::WindowText)), 0x0000FFu);
}

TEST_F(RemoteLabel, FromThePaletteToATextOnTheRunPage) {
    SelectPage(piEdit);
    QAction* item = form->EditPage->PaletteAction(ikRemoteLabel);
    // Emitting aboutToShow lets the menu update which items it enables before the check.
    emit form->EditPage->Palette(pgText)->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    Key(TSheet::Current(), Qt::Key_Return); // into view, where nothing stands
    ASSERT_EQ(TSheet::Current()->Elements().size(), 1u);
    auto* r = dynamic_cast<TQDRemoteLabel*>(TSheet::Current()->Elements()[0]);
    ASSERT_NE(r, nullptr);
    std::string source = "#5";
    r->SetSourceText(source);
    r->move(20, 20);
    int w = 160, h = 70;
    r->SetWidth(w);
    r->SetHeight(h);
    // Unchecked so that the run page draws the frame in its default colour, which the pixel at (2,
    // 2) is checked against.
    form->RunPage->CheckBoxCompileState->setChecked(false);
    SelectPage(piRun);
    Terminal->SimulateReceive("#5SEin langer Text in zwei Zeilen;");
    Process(20);
    const QString file = SaveScreenshot(TSheet::Current(), QStringLiteral("remotelabel_run"));
    const QImage img(file);
    ASSERT_FALSE(img.isNull());
    // The text wraps: dark pixels in the upper and the lower half, none at the sides.
    auto dark = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                n += img.pixelColor(x, y).lightness() < 90;
        return n;
    };
    const int top = 20, left = 20;
    // Rows 8 to 35 and 35 to 62 of the 160 x 70 label at (20, 20) are its upper and lower halves
    // inside the inset, and each must hold some text.
    EXPECT_GT(dark(left + 10, left + 150, top + 8, top + 35), 10);
    EXPECT_GT(dark(left + 10, left + 150, top + 35, top + 62), 10);
    // Columns 6 to 11 are the inner edge next to the frame, where the wrapped text leaves no ink.
    EXPECT_EQ(dark(left + 6, left + 12, top + 6, top + 64), 0);
    EXPECT_EQ(TColorOf(img.pixelColor(left + 2, top + 2)), TQDElement::kDefaultFrameColor);
}
