// The numeric output: what typing does to its field, what it sends and when, its layout,
// and its look on the run and edit pages.
#include "instruments/OutputTestSupport.h"
#include "workspace/PropertyTestSupport.h"

#include "instruments/uQDNumericOut.h"
#include "instruments/uSendField.h"

#include <QFontMetrics>

using namespace quandor_test;

namespace {

class NumericOut : public OutputFixture {
protected:
    // Each output starts with its target set through SetSourceText, for example "#5".
    TQDNumericOut* Make(const std::string& output) {
        auto* o = new TQDNumericOut(TSheet::Current());
        std::string source = output;
        o->SetSourceText(source);
        return o;
    }
    // The flags have no setters of their own: they change through the schema.
    static void Flag(TQDNumericOut* o, const char* key, bool on) {
        // The key's entry parses "true" or "false" exactly as when reading a file, so layout and
        // look are updated the same way.
        o->EntrySet->Find(key)->LoadValue(*o, on ? "true" : "false");
    }
};

// ---------------------------------------------------------------- sending

struct SendCase {
    // The target formula, whether the port is connected, the field text, the exact commands
    // expected on the port, and the feedback colour.
    const char* output;
    bool connected;
    const char* text; // put into the field as pasted text would be: unfiltered
    std::vector<std::string> sent;
    std::uint32_t feedback;
};

class NumericOutSends : public NumericOut, public ::testing::WithParamInterface<SendCase> {};

TEST_P(NumericOutSends, TheTextAsTypedOrNothing) {
    const SendCase c = GetParam();
    TQDNumericOut* o = Make(c.output);
    // setText bypasses the typing filter, so the send check alone must refuse bad text.
    o->Edit->setText(QString::fromUtf8(c.text));
    Run(c.connected);
    Click(o->SendButton);
    EXPECT_EQ(ports.sent, c.sent) << c.output << " " << c.text;
    EXPECT_EQ(Feedback(o), c.feedback) << c.output << " " << c.text;
    // The field keeps its text whether it was sent, refused or held back.
    EXPECT_EQ(o->Edit->text(), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumericOutSends,
    ::testing::Values(SendCase{"#5", true, "12,3", {"#5F12,3;"}, kGreen},
                      SendCase{"#5", true, "1e3", {"#5F1e3;"}, kGreen},
                      SendCase{"#123", true, "-0.25", {"#123F-0.25;"}, kGreen},
                      SendCase{"#5", true, "", {}, kRed}, SendCase{"#5", true, "-", {}, kRed},
                      SendCase{"#5", true, "1,2,3", {}, kRed},
                      // Pasted: the receiver would take a second command from it.
                      SendCase{"#5", true, "1;#7F1", {}, kRed},
                      SendCase{"#5+1", true, "1", {}, kRed}, SendCase{"", true, "1", {}, kRed},
                      SendCase{"#x", true, "1", {}, kRed},
                      SendCase{"#5", false, "abc", {}, kYellow}));

// Enter from TypeAndEnter and a second Enter key each send the same command. Repeats are not
// merged, and the text stays in the field.
TEST_F(NumericOut, EnterSendsAndLeavesTheText) {
    TQDNumericOut* o = Make("#5");
    Run();
    TypeAndEnter(o->Edit, QStringLiteral("12,5"));
    EXPECT_EQ(o->Edit->text(), QStringLiteral("12,5"));
    Key(o->Edit, Qt::Key_Enter);
    EXPECT_EQ(ports.sent, (std::vector<std::string>{"#5F12,5;", "#5F12,5;"}));
    EXPECT_EQ(o->Edit->text(), QStringLiteral("12,5"));
}

// ---------------------------------------------------------------- typing

struct TypeCase {
    bool intOnly;
    const char* typed;
    const char* shown;
};

class NumericOutTyping : public NumericOut, public ::testing::WithParamInterface<TypeCase> {};

// Characters a number cannot use are dropped as they are typed. With intOnly, decimal separators
// and exponent letters are dropped too, so "-1,2.5e3E" becomes "-1253".
TEST_P(NumericOutTyping, TakesOnlyWhatANumberNeeds) {
    const TypeCase c = GetParam();
    TQDNumericOut* o = Make("#5");
    Flag(o, "intOnly", c.intOnly);
    Type(o->Edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(o->Edit->text(), QString::fromUtf8(c.shown)) << c.typed;
    // Backspace still edits.
    Key(o->Edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(o->Edit->text(), QString::fromUtf8(c.shown).chopped(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, NumericOutTyping,
                         ::testing::Values(TypeCase{false, "-12,5e3", "-12,5e3"},
                                           TypeCase{false, "1.5E-3 x;#a", "1.5E-3"},
                                           TypeCase{true, "-1,2.5e3E", "-1253"},
                                           TypeCase{true, "42 ;#", "42"}));

// ---------------------------------------------------------------- layout

TEST_F(NumericOut, TheFieldFillsWhatCaptionUnitAndButtonLeave) {
    TQDNumericOut* o = Make("#5");
    const int f = o->FrameWidth;
    // The send button is 28 by 28 in the top right corner inside the frame, its left edge at 200 -
    // f - 28.
    const QRect button = o->SendButton->geometry();
    EXPECT_EQ(button, QRect(200 - f - 28, f, 28, 28));
    // No caption, no unit: from the frame up to the button.
    EXPECT_EQ(o->Edit->geometry(), QRect(f, f, button.left() - f, 28));

    std::string unit = "mm", name = "Soll";
    bool on = true;
    o->SetUnitText(unit);
    Flag(o, "showUnit", on);
    o->SetDenom(name);
    Flag(o, "showName", on);
    Flag(o, "showSource", on);
    // The caption follows the display's rule: each shown part is followed by "=".
    EXPECT_EQ(o->NameLabel->text(), QStringLiteral("Soll=#5="));
    EXPECT_EQ(o->UnitLabel->text(), QStringLiteral("mm"));
    const QRect unitBox = o->UnitLabel->geometry();
    // The unit box is exactly as wide as its text and ends 3 pixels before the button.
    EXPECT_EQ(unitBox.width(), QFontMetrics(o->UnitLabel->font()).horizontalAdvance("mm"));
    EXPECT_EQ(unitBox.right() + 1, button.left() - 3);
    // The field keeps a 5-pixel gap from the caption on its left and from the unit on its right.
    EXPECT_EQ(o->Edit->x(), o->NameLabel->geometry().right() + 1 + 5);
    EXPECT_EQ(o->Edit->geometry().right() + 1, unitBox.left() - 5);

    // A unit of 12 characters keeps its first 10; hidden, it takes no room.
    unit = "Millimeter/s";
    o->SetUnitText(unit);
    EXPECT_EQ(o->UnitText, "Millimeter");
    bool off = false;
    Flag(o, "showUnit", off);
    // Hiding the unit sets UnitWidth to 0, and the field grows back up to the button.
    EXPECT_EQ(o->UnitWidth, 0);
    EXPECT_EQ(o->Edit->geometry().right() + 1, button.left());
}

// ---------------------------------------------------------------- look

TEST_F(NumericOut, LooksOnTheRunAndEditPages) {
    SelectPage(piEdit);
    TQDNumericOut* o = Make("#5");
    std::string unit = "mm", name = "Soll", text = "12,3";
    bool on = true;
    o->SetDenom(name);
    Flag(o, "showName", on);
    o->SetUnitText(unit);
    Flag(o, "showUnit", on);
    o->SetEditText(text);
    o->move(20, 20);
    Process(20);
    // The edit page is captured through the edit handle and the run page through the instrument
    // itself. Both captures must be the same 200 by 40.
    const QImage edit(SaveScreenshot(o->EditComp, QStringLiteral("numericout_edit")));
    form->RunPage->CheckBoxCompileState->setChecked(false);
    SelectPage(piRun);
    Process(20);
    const QImage run(SaveScreenshot(o, QStringLiteral("numericout_run")));

    for (const QImage* img : {&edit, &run}) {
        ASSERT_EQ(img->size(), QSize(200, 40));
        auto colour = [&](int x, int y) { return TColorOf(img->pixelColor(x, y)); };
        EXPECT_EQ(colour(1, 1), TQDElement::kDefaultFrameColor);
        EXPECT_EQ(colour(7, 33), TQDNumericOut::kBackground);
        // The caption and the unit in dark text, the blue arrow on the button.
        EXPECT_GT(CountPixels(*img, o->NameLabel->geometry(), IsDark), 5);
        EXPECT_GT(CountPixels(*img, o->UnitLabel->geometry(), IsDark), 5);
        EXPECT_GT(CountPixels(*img, o->SendButton->geometry(), IsBluish), 20);
        // The typed number, right-aligned in its field.
        const QRect field = o->Edit->geometry();
        // Only the right half of the field is searched for dark pixels, so "12,3" must be
        // right-aligned to be found.
        EXPECT_GT(CountPixels(*img, field.adjusted(field.width() / 2, 0, 0, 0), IsDark), 10);
    }
}

} // namespace
