// SPDX-License-Identifier: GPL-3.0-or-later
// The push button: what each mode sends for each way of operating it, what it refuses,
// which free value the file keeps, its mode rows on the page, its caption and its look.
#include "instruments/OutputTestSupport.h"
#include "workspace/PropertyTestSupport.h"

#include "instruments/uQDButton.h"
#include "project/uFileLoader.h"
#include "ui/uEERows.h"

using namespace quandor_test;

namespace {

class Button : public OutputFixture {
protected:
    TQDButton* Make(const std::string& output, int mode = TQDButton::bmStandard) {
        auto* b = new TQDButton(TSheet::Current());
        std::string source = output;
        b->SetSourceText(source);
        std::int32_t m = mode;
        b->SetButtonMode(m);
        return b;
    }
    std::string Saved() {
        CurrentSheetProject project;
        return TFileLoad::SaveText(project);
    }
    // The flags have no setters of their own: they change through the schema.
    static void Flag(TQDButton* b, const char* key, bool on) {
        // The flag is loaded from the text "true" or "false", the same way a file sets it, so it
        // goes through the same path as a file being read.
        b->EntrySet->Find(key)->LoadValue(*b, on ? "true" : "false");
    }
};

// ---------------------------------------------------------------- operating

enum Action { aClick, aHold, aReleaseOutside, aRightClick, aDoubleClick };

// One way of operating a button in one mode, with the exact commands expected in order. freeText
// and freeNumber default to empty and 0, so only the free-mode cases need to set them.
struct OperateCase {
    int mode;
    Action action;
    std::vector<std::string> sent;
    std::uint32_t feedback; // of the last send; 0: nothing was tried
    const char* freeText = "";
    double freeNumber = 0;
};

class ButtonOperated : public Button, public ::testing::WithParamInterface<OperateCase> {};

// The free values are set before Run, so every case starts from the same state. Only the mode
// decides which of the two values is sent.
TEST_P(ButtonOperated, SendsWhatItsModeSays) {
    const OperateCase c = GetParam();
    TQDButton* b = Make("#5", c.mode);
    std::string text = c.freeText;
    double number = c.freeNumber;
    b->FreeText = text;
    b->FreeNumber = number;
    Run();
    QWidget* w = b->Button;
    // Presses land in the centre of the button. A release at (-20, -20) falls outside the widget,
    // so that press ends without completing a click.
    const QPoint inside = w->rect().center();
    switch (c.action) {
    case aClick:
        Click(w);
        break;
    // A press with no release. Double notify has already sent F1 at this point, while free text
    // has sent nothing and tried nothing, so its feedback stays 0.
    case aHold:
        SendMouse(w, QEvent::MouseButtonPress, inside, Qt::LeftButton);
        break;
    case aReleaseOutside:
        SendMouse(w, QEvent::MouseButtonPress, inside, Qt::LeftButton);
        SendMouse(w, QEvent::MouseButtonRelease, QPoint(-20, -20), Qt::LeftButton);
        break;
    case aRightClick:
        Click(w, Qt::RightButton);
        break;
    // This is the event order Qt gives a double click: press, release, double-click, release.
    // Double notify sends two F1/F0 pairs, so the double-click event counts as a second press.
    case aDoubleClick:
        Click(w);
        SendMouse(w, QEvent::MouseButtonDblClick, inside, Qt::LeftButton);
        SendMouse(w, QEvent::MouseButtonRelease, inside, Qt::LeftButton);
        break;
    }
    EXPECT_EQ(ports.sent, c.sent) << "mode " << c.mode << ", action " << c.action;
    EXPECT_EQ(Feedback(b), c.feedback) << "mode " << c.mode << ", action " << c.action;
}

using V = std::vector<std::string>;
// Standard sends F1 only for a left click released inside the button. Double notify sends F1 on
// press and F0 on release, whichever button is used and wherever the release lands. Free text
// sends S followed by the text. Free number sends F followed by the number, so -1.5e20 goes out as
// "-1.5E20".
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonOperated,
    ::testing::Values(
        OperateCase{TQDButton::bmStandard, aClick, V{"#5F1;"}, kGreen},
        OperateCase{TQDButton::bmStandard, aReleaseOutside, V{}, 0},
        OperateCase{TQDButton::bmStandard, aRightClick, V{}, 0},
        OperateCase{TQDButton::bmDoubleNotify, aHold, V{"#5F1;"}, kGreen},
        OperateCase{TQDButton::bmDoubleNotify, aClick, V{"#5F1;", "#5F0;"}, kGreen},
        OperateCase{TQDButton::bmDoubleNotify, aReleaseOutside, V{"#5F1;", "#5F0;"}, kGreen},
        OperateCase{TQDButton::bmDoubleNotify, aRightClick, V{"#5F1;", "#5F0;"}, kGreen},
        OperateCase{TQDButton::bmDoubleNotify, aDoubleClick, V{"#5F1;", "#5F0;", "#5F1;", "#5F0;"},
                    kGreen},
        OperateCase{TQDButton::bmFreeText, aClick, V{"#5SMotor an;"}, kGreen, "Motor an"},
        OperateCase{TQDButton::bmFreeText, aClick, V{"#5S;"}, kGreen, ""},
        // The receiver would cut the command at the ";" or the "#".
        OperateCase{TQDButton::bmFreeText, aClick, V{}, kRed, "an;aus"},
        OperateCase{TQDButton::bmFreeText, aClick, V{}, kRed, "x;#7F1"},
        OperateCase{TQDButton::bmFreeText, aHold, V{}, 0, "Motor an"},
        OperateCase{TQDButton::bmFreeNumber, aClick, V{"#5F12.5;"}, kGreen, "", 12.5},
        OperateCase{TQDButton::bmFreeNumber, aClick, V{"#5F0;"}, kGreen, "", 0},
        OperateCase{TQDButton::bmFreeNumber, aClick, V{"#5F-1.5E20;"}, kGreen, "", -1.5e20}));

// Nothing is sent in any of these cases, so only the feedback colour tells them apart.
struct RefuseCase {
    const char* output;
    bool connected;
    std::uint32_t feedback;
};

class ButtonRefuses : public Button, public ::testing::WithParamInterface<RefuseCase> {};

TEST_P(ButtonRefuses, WithoutConnectionOrOutputChannel) {
    const RefuseCase c = GetParam();
    TQDButton* b = Make(c.output, TQDButton::bmDoubleNotify);
    Run(c.connected);
    Click(b->Button);
    EXPECT_TRUE(ports.sent.empty());
    EXPECT_EQ(Feedback(b), c.feedback);
}

// With no connection the feedback is yellow. An output that is not a plain channel, such as "#x",
// an empty text or the formula "#5+1", gives red.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonRefuses,
                         ::testing::Values(RefuseCase{"#5", false, kYellow},
                                           RefuseCase{"#x", true, kRed}, RefuseCase{"", true, kRed},
                                           RefuseCase{"#5+1", true, kRed}));

// ---------------------------------------------------------------- file and page

TEST_F(Button, TheFileKeepsOnlyTheFreeValueOfItsMode) {
    // Both free values are set once, and the loop then changes only the mode. Each saved text must
    // hold the value belonging to the current mode and no other.
    TQDButton* b = Make("#5");
    std::string text = "Motor an";
    double number = 12.5;
    b->FreeText = text;
    b->FreeNumber = number;
    struct {
        int mode;
        bool text, number;
    } const cases[] = {{TQDButton::bmStandard, false, false},
                       {TQDButton::bmDoubleNotify, false, false},
                       {TQDButton::bmFreeText, true, false},
                       {TQDButton::bmFreeNumber, false, true}};
    for (const auto& c : cases) {
        std::int32_t mode = c.mode;
        b->SetButtonMode(mode);
        const std::string saved = Saved();
        // The search matches whole lines, quotes and newline included. In free-text mode the text
        // line must be present and the freeNumber line absent.
        EXPECT_EQ(saved.find("freeText \"Motor an\"\n") != std::string::npos, c.text) << saved;
        EXPECT_EQ(saved.find("freeNumber 12.5\n") != std::string::npos, c.number) << saved;
    }

    // Read back, the free number is there to send.
    const std::string saved = Saved();
    // The sheet is emptied first, so after loading it holds exactly the one element read from the
    // text.
    TSheet::Current()->DeleteElements();
    TFileLoad::LoadText(saved);
    ASSERT_EQ(TSheet::Current()->Elements().size(), 1u);
    auto* back = dynamic_cast<TQDButton*>(TSheet::Current()->Elements()[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ButtonMode, TQDButton::bmFreeNumber);
    EXPECT_EQ(back->FreeNumber, 12.5);
    EXPECT_EQ(back->FreeText, "");
    Run();
    Click(back->Button);
    EXPECT_EQ(ports.sent, V{"#5F12.5;"});
}

TEST_F(Button, ThePageShowsTheRowOfTheChosenMode) {
    SelectPage(piEdit);
    TQDButton* b = Make("#5");
    // This second button starts in free-number mode. Typing into the number row must change only
    // the button being edited, so this one keeps 0.
    TQDButton* other = Make("#6", TQDButton::bmFreeNumber);
    Process();
    Click(b->EditComp);
    ASSERT_EQ(TPropertyEditor::EditedElement(), static_cast<TFLTarget*>(b));
    TEEEAuswahlbox* mode = nullptr;
    TEEEZeichenfeld* text = nullptr;
    TEEERealFeld* number = nullptr;
    // The rows are matched by type, and the last row of each type wins. The assertion below
    // requires one of each.
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows) {
        if (auto* r = dynamic_cast<TEEEAuswahlbox*>(row)) mode = r;
        if (auto* r = dynamic_cast<TEEEZeichenfeld*>(row)) text = r;
        if (auto* r = dynamic_cast<TEEERealFeld*>(row)) number = r;
    }
    ASSERT_TRUE(mode && text && number);
    EXPECT_EQ(mode->Combo->count(), 4);
    EXPECT_EQ(mode->Combo->itemText(3), QStringLiteral("Freitext Zahl (F)"));
    EXPECT_TRUE(text->isHidden());
    EXPECT_TRUE(number->isHidden());

    // The combo index is set with a mode constant, which relies on each list position equalling
    // its mode value.
    mode->Combo->setCurrentIndex(TQDButton::bmFreeText);
    EXPECT_EQ(b->ButtonMode, TQDButton::bmFreeText);
    EXPECT_FALSE(text->isHidden());
    EXPECT_TRUE(number->isHidden());
    TypeAndEnter(text->Edit, QStringLiteral("Motor an"));
    EXPECT_EQ(b->FreeText, "Motor an");
    // The rows follow the button being edited, also while another one is saved.
    (void)Saved();
    EXPECT_FALSE(text->isHidden());
    EXPECT_TRUE(number->isHidden());
    EXPECT_EQ(number->y(), text->y() + text->height());

    mode->Combo->setCurrentIndex(TQDButton::bmFreeNumber);
    EXPECT_TRUE(text->isHidden());
    EXPECT_FALSE(number->isHidden());
    // A comma is accepted as the decimal separator, so "2,5" becomes 2.5.
    TypeAndEnter(number->Edit, QStringLiteral("2,5"));
    EXPECT_EQ(b->FreeNumber, 2.5);
    EXPECT_EQ(other->FreeNumber, 0);
}

// ---------------------------------------------------------------- caption and look

TEST_F(Button, CaptionFromNameAndOutput) {
    // A button with no name or output shows "Start". Once a name is set while both flags are off,
    // the caption is empty.
    auto* b = new TQDButton(TSheet::Current());
    EXPECT_EQ(b->Button->text(), QStringLiteral("Start"));
    std::string name = "Motor", output = "#5";
    bool on = true, off = false;
    b->SetDenom(name);
    EXPECT_EQ(b->Button->text(), QString());
    b->SetSourceText(output);
    Flag(b, "showDenom", on);
    EXPECT_EQ(b->Button->text(), QStringLiteral("Motor"));
    Flag(b, "showSource", on);
    // The caption is the name, then " =>", then the output. Without the name only "=>#5" remains.
    EXPECT_EQ(b->Button->text(), QStringLiteral("Motor =>#5"));
    Flag(b, "showDenom", off);
    EXPECT_EQ(b->Button->text(), QStringLiteral("=>#5"));
    // An "&" in a name is shown, not taken as a shortcut mark.
    name = "Ein & Aus";
    b->SetDenom(name);
    Flag(b, "showDenom", on);
    // Qt reads a single "&" in a button text as a shortcut mark, so the caption doubles it to show
    // one ampersand.
    EXPECT_EQ(b->Button->text(), QStringLiteral("Ein && Aus =>#5"));
}

TEST_F(Button, LooksOnTheRunAndEditPages) {
    SelectPage(piEdit);
    TQDButton* b = Make("#5");
    std::string name = "Motor";
    bool on = true;
    b->SetDenom(name);
    Flag(b, "showDenom", on);
    Flag(b, "showSource", on);
    b->move(20, 20);
    Process(20);
    const QImage edit(SaveScreenshot(b->EditComp, QStringLiteral("button_edit")));
    // The compile check is turned off before the run page is shown.
    form->RunPage->CheckBoxCompileState->setChecked(false);
    SelectPage(piRun);
    Process(20);
    const QImage run(SaveScreenshot(b, QStringLiteral("button_run")));

    const int f = b->FrameWidth;
    // The button overlaps the frame by one pixel on each side. If FrameWidth were 3, the geometry
    // would be QRect(2, 2, 96, 46).
    EXPECT_EQ(b->Button->geometry(), QRect(f - 1, f - 1, 100 - 2 * f + 2, 50 - 2 * f + 2));
    for (const QImage* img : {&edit, &run}) {
        ASSERT_EQ(img->size(), QSize(100, 50));
        // On a 100 by 50 element, the pixels (1, 1) and (98, 48) lie in the frame on both pages.
        EXPECT_EQ(TColorOf(img->pixelColor(1, 1)), TQDElement::kDefaultFrameColor);
        EXPECT_EQ(TColorOf(img->pixelColor(98, 48)), TQDElement::kDefaultFrameColor);
        // The caption in dark text across the middle of the button.
        EXPECT_GT(CountPixels(*img, QRect(10, 15, 80, 20), IsDark), 20);
    }
}

} // namespace
