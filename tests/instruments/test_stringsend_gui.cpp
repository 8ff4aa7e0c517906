// SPDX-License-Identifier: GPL-3.0-or-later
// The string send: what it sends and what it refuses, its caption and layout, and its
// look on the run and edit pages.
#include "instruments/OutputTestSupport.h"
#include "workspace/PropertyTestSupport.h"

#include "instruments/uQDStringSend.h"
#include "instruments/uSendField.h"

#include <QFontMetrics>

using namespace quandor_test;

namespace {

// Fixture built on OutputFixture, whose ports, Run, Feedback and colours the tests use; Make puts
// a string send with the given output source on the current sheet.
class StringSend : public OutputFixture {
protected:
    TQDStringSend* Make(const std::string& output) {
        auto* s = new TQDStringSend(TSheet::Current());
        std::string source = output;
        s->SetSourceText(source);
        return s;
    }
    // The flags have no setters of their own: they change through the schema.
    static void Flag(TQDStringSend* s, const char* key, bool on) {
        // Finds the entry by key in the instrument's entry set and loads "true" or "false" into it
        // as text.
        s->EntrySet->Find(key)->LoadValue(*s, on ? "true" : "false");
    }
};

// ---------------------------------------------------------------- sending

struct StringSendCase {
    const char* output;
    bool connected;
    std::string text;
    std::vector<std::string> sent;
    std::uint32_t feedback;
};

class StringSendSends : public StringSend, public ::testing::WithParamInterface<StringSendCase> {};

// The text is typed before Run enters the run page, connected or not as the case says; after the
// click the edit still holds the text, whether it was sent or not.
TEST_P(StringSendSends, TheTextAsTypedOrNothing) {
    const StringSendCase c = GetParam();
    TQDStringSend* s = Make(c.output);
    Type(s->Edit, QString::fromStdString(c.text));
    Run(c.connected);
    Click(s->SendButton);
    EXPECT_EQ(ports.sent, c.sent) << c.output << " " << c.text;
    EXPECT_EQ(Feedback(s), c.feedback) << c.output << " " << c.text;
    EXPECT_EQ(s->Edit->text().toStdString(), c.text);
}

// A sent text goes out as "#", the channel, "S", the unchanged text and ";", so quotes, commas and
// non-ASCII pass through. An empty output, an expression output, a ";" or "#" in the text, or a
// text that is too long is refused in red; an unconnected send shows yellow.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringSendSends,
    ::testing::Values(StringSendCase{"#5", true, "Test12", {"#5STest12;"}, kGreen},
                      StringSendCase{"#5", true, "", {"#5S;"}, kGreen},
                      StringSendCase{
                          "#5", true, "Grüße, 1.5 / \"x\"", {"#5SGrüße, 1.5 / \"x\";"}, kGreen},
                      // The receiver would end the command early, or take a second one
                      // on another channel from it.
                      StringSendCase{"#5", true, "an;aus", {}, kRed},
                      StringSendCase{"#5", true, "x;#7F1", {}, kRed},
                      StringSendCase{"#5", true, "Nr#2", {}, kRed},
                      // One character more than a receiver frames.
                      StringSendCase{"#600", true, std::string(250, 'x'), {}, kRed},
                      StringSendCase{"", true, "x", {}, kRed},
                      StringSendCase{"#5*2", true, "x", {}, kRed},
                      StringSendCase{"#5", false, "x", {}, kYellow}));

TEST_F(StringSend, EnterSendsAndLeavesTheText) {
    TQDStringSend* s = Make("#7");
    Run();
    // Return sends just as the button does and leaves the typed text in the edit.
    TypeAndEnter(s->Edit, QStringLiteral("Motor an"));
    EXPECT_EQ(ports.sent, (std::vector<std::string>{"#7SMotor an;"}));
    EXPECT_EQ(s->Edit->text(), QStringLiteral("Motor an"));
    EXPECT_EQ(Feedback(s), kGreen);
}

// ---------------------------------------------------------------- caption and layout

TEST_F(StringSend, TheCaptionTakesRoomAboveTheField) {
    TQDStringSend* s = Make("#7");
    const int f = s->FrameWidth;
    EXPECT_TRUE(s->NameLabel->isHidden());
    EXPECT_EQ(s->CaptionHeight, 0);
    // Without a caption the field fills the 200 x 50 instrument inside the frame.
    EXPECT_EQ(s->TextField->geometry(), QRect(f, f, 200 - 2 * f, 50 - 2 * f));
    const QRect field = s->TextField->geometry();
    // The edit sits one pixel in and leaves a square the height of the field at the right for the
    // button, which is two pixels larger and starts one pixel above the field.
    EXPECT_EQ(s->Edit->geometry(),
              QRect(f + 1, f + 1, field.width() - field.height() - 1, field.height() - 2));
    EXPECT_EQ(s->SendButton->geometry(),
              QRect(s->Edit->width() + f, f - 1, field.height() + 2, field.height() + 2));

    std::string name = "Befehl";
    bool on = true;
    s->SetDenom(name);
    Flag(s, "showName", on);
    Flag(s, "showSource", on);
    EXPECT_EQ(s->NameLabel->text(), QStringLiteral("Befehl => #7"));
    EXPECT_FALSE(s->NameLabel->isHidden());
    const int ch = QFontMetrics(s->NameLabel->font()).height();
    EXPECT_EQ(s->CaptionHeight, ch);
    // The caption pushes the field down by its font height plus a gap of 5, and the field shrinks
    // by the same amount so its bottom stays at 50 - f.
    EXPECT_EQ(s->TextField->geometry(), QRect(f, f + ch + 5, 200 - 2 * f, 50 - (f + ch + 5) - f));

    bool off = false;
    Flag(s, "showName", off);
    EXPECT_EQ(s->NameLabel->text(), QStringLiteral("=> #7"));
    Flag(s, "showSource", off);
    // With both flags off the caption hides and the field moves back up to the frame.
    EXPECT_TRUE(s->NameLabel->isHidden());
    EXPECT_EQ(s->TextField->y(), f);
}

// ---------------------------------------------------------------- look

TEST_F(StringSend, LooksOnTheRunAndEditPages) {
    SelectPage(piEdit);
    TQDStringSend* s = Make("#7");
    std::string name = "Befehl", text = "Test12";
    bool on = true;
    std::uint32_t editColor = 0xE0FFFF; // light yellow
    s->SetDenom(name);
    Flag(s, "showName", on);
    Flag(s, "showSource", on);
    s->SetEditText(text);
    s->SetEditColor(editColor);
    int height = 60;
    // A height of 60 instead of the default 50, which both screenshots must match.
    s->SetHeight(height);
    s->move(20, 20);
    Process(20);
    // On the edit page the instrument is captured through its edit component; unchecking the
    // compile state keeps the run frame in its default colour.
    const QImage edit(SaveScreenshot(s->EditComp, QStringLiteral("stringsend_edit")));
    form->RunPage->CheckBoxCompileState->setChecked(false);
    SelectPage(piRun);
    Process(20);
    const QImage run(SaveScreenshot(s, QStringLiteral("stringsend_run")));

    const QRect field = s->TextField->geometry();
    const QRect typed = s->Edit->geometry();
    for (const QImage* img : {&edit, &run}) {
        ASSERT_EQ(img->size(), QSize(200, 60));
        auto colour = [&](int x, int y) { return TColorOf(img->pixelColor(x, y)); };
        EXPECT_EQ(colour(1, 1), TQDElement::kDefaultFrameColor);
        EXPECT_EQ(colour(7, 7), 0xFFFFFFu);
        // The grey field shows below the edit, the edit in its colour at its right end.
        EXPECT_EQ(colour(field.left() + 10, field.bottom()), TQDStringSend::kFieldColor);
        EXPECT_EQ(colour(typed.right() - 2, typed.center().y()), editColor);
        EXPECT_GT(CountPixels(*img, s->NameLabel->geometry(), IsDark), 10);
        EXPECT_GT(CountPixels(*img, typed, IsDark), 10);
        // The send button is recognised by bluish pixels, and the caption and typed text by dark
        // ones.
        EXPECT_GT(CountPixels(*img, s->SendButton->geometry(), IsBluish), 20);
    }
}

} // namespace
