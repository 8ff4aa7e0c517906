// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"
#include "ui/uEERows.h"
#include "workspace/uEditMode.h"

#include "instruments/uSendAnim.h"
#include "project/uFileLoader.h"

#include <cmath>
#include <limits>

using namespace quandor_test;

class Elements : public WindowFixture {};

// One row of the bounds table: a setter and getter as member pointers, the value to set, and
// whether the getter should then give expected or keep the value it had before the call.
struct BoundsCase {
    void (TQDElement::*set)(int&);
    void (TQDElement::*get)(int&);
    int value;
    // Only read when changes is true; the ignored cases carry 0 here, and the test never compares
    // it.
    int expected;
    bool changes;
};

class ElementBounds : public WindowFixture, public ::testing::WithParamInterface<BoundsCase> {};

// Trace of the first case: setGeometry gives width 120, SetWidth with 9001 leaves it at 120, so
// after equals before; with 9000 the width becomes 9000.
TEST_P(ElementBounds, ValuesAbove9000AreIgnored) {
    const BoundsCase c = GetParam();
    auto* e = new TTestInstrument(TSheet::Current());
    e->setGeometry(10, 20, 120, 60);
    int before = 0;
    (e->*c.get)(before);
    // The setters take an int reference, so the const case value is copied into a local first.
    int v = c.value;
    (e->*c.set)(v);
    int after = 0;
    (e->*c.get)(after);
    EXPECT_EQ(after, c.changes ? c.expected : before);
}

// The cases put the limit at 9000 accepted and 9001 ignored, for width, height, left and top, and
// show that a negative left such as -40 passes.
INSTANTIATE_TEST_SUITE_P(
    Limits, ElementBounds,
    ::testing::Values(BoundsCase{&TQDElement::SetWidth, &TQDElement::GetWidth, 9001, 0, false},
                      BoundsCase{&TQDElement::SetWidth, &TQDElement::GetWidth, 9000, 9000, true},
                      BoundsCase{&TQDElement::SetHeight, &TQDElement::GetHeight, 9001, 0, false},
                      BoundsCase{&TQDElement::SetLeft, &TQDElement::GetLeft, -40, -40, true},
                      BoundsCase{&TQDElement::SetLeft, &TQDElement::GetLeft, 9001, 0, false},
                      BoundsCase{&TQDElement::SetTop, &TQDElement::GetTop, 9000, 9000, true}));

// Denom is cut at 32 and Source at 255, both counted in characters.
TEST_F(Elements, TextFieldsAreCutToTheirLimits) {
    auto* e = new TTestInstrument(TSheet::Current());
    std::string name(40, 'n');
    e->SetDenom(name);
    EXPECT_EQ(e->Denom, std::string(32, 'n'));
    // Each "ä" is two bytes in UTF-8, so 40 of them make 80 bytes; the cut has to keep 32
    // characters, not 32 bytes.
    std::string umlauts;
    for (int i = 0; i < 40; ++i)
        umlauts += "ä";
    e->SetDenom(umlauts);
    EXPECT_EQ(QString::fromStdString(e->Denom).size(), 32); // characters, not bytes
    std::string source(300, '1');
    e->SetSourceText(source);
    EXPECT_EQ(e->Source.size(), 255u);
}

// Registers a page with one frame colour row and shows it for a new instrument, then checks that a
// single SetFrameColor call reaches both the page row and the edit-mode handle without an explicit
// refresh.
TEST_F(Elements, PropertyChangedRefreshesHandleAndPage) {
    // A page of its own for the test instrument, with a row that shows the frame colour.
    TPropertyEditor::AddPage("QDTESTFRAME", [] {
        TEEEFarbe::Add<TQDElement>(QStringLiteral("Rahmen"), &TQDElement::GetFrameColor,
                                   &TQDElement::SetFrameColor);
    });
    SelectPage(piEdit);
    auto* e = new TTestInstrument(TSheet::Current());
    e->move(10, 10);
    // Pending events are processed before the page is shown and the handle is looked up through
    // EditComp.
    Process();
    TPropertyEditor::ShowProperties(TEEListing::Find("QDTESTFRAME"), e);
    auto* row = dynamic_cast<TEEEFarbe*>(TPropertyEditor::CurrentPage()->Rows.at(0));
    ASSERT_NE(row, nullptr);
    auto* handle = qobject_cast<TEditComp*>(e->EditComp.data());
    ASSERT_NE(handle, nullptr);

    std::uint32_t c = 0x112233;
    e->SetFrameColor(c);
    Process();
    // The page reads the new colour, and the handle shows the new frame.
    EXPECT_EQ(row->Swatch->Color(), 0x112233u);
    // A pixel at x = 1, near the left edge of the handle's picture, is read as the drawn frame.
    EXPECT_EQ(TColorOf(handle->Picture().toImage().pixelColor(1, 30)), 0x112233u);
    // The rejected width must leave the handle's geometry equal to the element's and the frame
    // colour unchanged.
    int w = 9001;
    e->SetWidth(w); // ignored
    EXPECT_EQ(handle->geometry(), e->geometry());
    EXPECT_EQ(e->Frame->Outline(), 0x112233u);
}

// The source an instrument compiles, and the outline colour the run page should give it.
struct CompileCase {
    const char* source;
    std::uint32_t color;
};

class CompileColours : public WindowFixture, public ::testing::WithParamInterface<CompileCase> {};

// Compile state shows only on the run page: the frame outline and a pixel grabbed two pixels in at
// mid height both carry the colour, and going back to the edit page restores kDefaultFrameColor.
TEST_P(CompileColours, FrameShowsWhetherTheInputCompiled) {
    const CompileCase c = GetParam();
    auto* e = new TTestInstrument(TSheet::Current(), c.source);
    CompileForTest(e);
    SelectPage(piRun);
    EXPECT_EQ(e->Frame->Outline(), c.color) << c.source;
    EXPECT_EQ(TColorOf(e->grab().toImage().pixelColor(2, e->height() / 2)), c.color) << c.source;
    SelectPage(piEdit);
    EXPECT_EQ(e->Frame->Outline(), TQDElement::kDefaultFrameColor);
}

// An empty source, an unknown channel "#x" and a valid formula give the three compile colours.
INSTANTIATE_TEST_SUITE_P(Sources, CompileColours,
                         ::testing::Values(CompileCase{"", TQDElement::kCompileEmptyColor},
                                           CompileCase{"#x", TQDElement::kCompileErrorColor},
                                           CompileCase{"max(#1;#2)", TQDElement::kCompileOkColor}));

// A TQDElement made as a child of an instrument keeps an outline set by hand on the run page; an
// instrument with HideInRun stays visible there while unconnected, is hidden once connected, and
// shows again on the edit page.
TEST_F(Elements, OutputPartsAreNotColouredAndHiddenElementsFollowCompileState) {
    auto* owner = new TTestInstrument(TSheet::Current(), "#1");
    auto* part = new TQDElement(owner);
    auto* hidden = new TTestInstrument(TSheet::Current(), "#2");
    hidden->HideInRun = true;
    CompileForTest(owner);
    CompileForTest(hidden);
    part->Frame->SetOutline(0x010203);
    SelectPage(piRun);
    EXPECT_EQ(part->Frame->Outline(), 0x010203u);
    EXPECT_TRUE(hidden->isVisible());
    form->RunPage->ButtonConnectClick(); // connecting hides the compile state
    EXPECT_FALSE(hidden->isVisible());
    form->RunPage->ButtonDisconnectClick();
    SelectPage(piEdit);
    EXPECT_TRUE(hidden->isVisible());
}

// output has no display and is left out; b is on the new second sheet and c on the first, so the
// expected order goes by sheet first, then by creation within a sheet.
TEST_F(Elements, DisplayListHoldsDisplaysInSheetOrder) {
    auto* a = new TTestInstrument(TSheet::Current());
    auto* output = new TTestInstrument(TSheet::Current());
    output->HasDisplay = false;
    form->RunSheet->Strip()->AddTab();
    auto* b = new TTestInstrument(TSheet::List()[1]);
    auto* c = new TTestInstrument(TSheet::List()[0]);
    TQDElement::RebuildDisplayList();
    const std::vector<TQDElement*> expected{a, c, b};
    EXPECT_EQ(TQDElement::DisplayList(), expected);
    // Deleting c drops it from the list with no further rebuild.
    delete c;
    const std::vector<TQDElement*> after{a, b};
    EXPECT_EQ(TQDElement::DisplayList(), after);
}

// Routes the terminal to a RecordingPorts for each test, so the sent commands can be inspected.
class Sending : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Terminal->SetPorts(&ports);
    }
    void TearDown() override {
        // Disconnects while the recording ports are still set, then puts the program's own ports
        // back before the base fixture tears down, so later tests no longer write to this
        // fixture's ports.
        Terminal->Disconnect();
        Terminal->SetPorts(&ProgramPorts());
        WindowFixture::TearDown();
    }
    // An output-kind instrument with no display, already compiled from source.
    TQDElement* Output(const char* source) {
        auto* e = new TTestInstrument(TSheet::Current(), source);
        e->IOKind = ioOutput;
        e->HasDisplay = false;
        CompileForTest(e);
        return e;
    }
    // Reads the window colour of the last TAnim's bar, which reflects the latest send result; 0
    // when the element has no TAnim child.
    std::uint32_t AnimColor(TQDElement* e) {
        const auto anims = e->findChildren<TAnim*>();
        return anims.isEmpty() ? 0
                               : TColorOf(anims.last()->Bar()->palette().color(QPalette::Window));
    }
    RecordingPorts ports;
};

TEST_F(Sending, WhileDisconnectedYellowAndNothingSent) {
    TQDElement* e = Output("#12");
    // Without a connection the command is not sent and nothing is recorded.
    EXPECT_EQ(e->SendNumber(e, 1.5), ssNotSent);
    EXPECT_EQ(AnimColor(e), 0x00FFFFu);
    EXPECT_TRUE(ports.sent.empty());
}

TEST_F(Sending, InvalidOutputChannelIsRefusedRed) {
    TQDElement* e = Output("#x");
    form->RunPage->ButtonConnectClick();
    // "#x" names no channel, so the send is refused even while connected.
    EXPECT_EQ(e->SendNumber(e, 1.5), ssRefused);
    EXPECT_EQ(AnimColor(e), 0x0000FFu);
    EXPECT_TRUE(ports.sent.empty());
}

TEST_F(Sending, NumberAndTextCommandsGoOutGreen) {
    TQDElement* e = Output("#12");
    form->RunPage->ButtonConnectClick();
    EXPECT_EQ(e->SendNumber(e, 1.5), ssSent);
    EXPECT_EQ(e->SendText(e, "Hallo"), ssSent);
    EXPECT_EQ(AnimColor(e), 0x008000u);
    // Each command is the channel from the source, a letter for the kind (F for a number, S for
    // text), the value, and a closing semicolon.
    EXPECT_EQ(ports.sent, (std::vector<std::string>{"#12F1.5;", "#12SHallo;"}));
}

TEST_F(Sending, NonFiniteValueIsRefused) {
    TQDElement* e = Output("#12");
    form->RunPage->ButtonConnectClick();
    // NaN and infinity are both refused before anything is written.
    EXPECT_EQ(e->SendNumber(e, std::numeric_limits<double>::quiet_NaN()), ssRefused);
    EXPECT_EQ(e->SendNumber(e, std::numeric_limits<double>::infinity()), ssRefused);
    EXPECT_TRUE(ports.sent.empty());
}

TEST_F(Elements, DestroyedElementIsNoLongerDispatchedTo) {
    auto* e = new TTestInstrument(TSheet::Current(), "#3");
    // Registers e as a dependent of channel 3; deleting e must take it out again, so the count
    // drops back to 0.
    Terminal->AddDependent(3, e);
    ASSERT_EQ(Terminal->Channel(3).Dependents.Count(), 1);
    delete e;
    EXPECT_EQ(Terminal->Channel(3).Dependents.Count(), 0);
}

// A kind with an entry set, to show what cloning copies.
class TCloneable : public TTestInstrument {
public:
    using TTestInstrument::TTestInstrument;
    // Shared by every run of the clone test, so the entry set is declared under QDTESTCLONE only
    // on the first run and reused after that.
    static TFLSet* Set;
    // FinishClone completes the new instance; the test below shows it gets the original's entries,
    // position (0, 0) and the last place on the current sheet.
    TQDElement* Clone() override { return FinishClone(new TCloneable(TSheet::Current())); }
};
TFLSet* TCloneable::Set = nullptr;

TEST_F(Elements, CloneCopiesTheEntriesAndPlacesTopLeft) {
    if (!TCloneable::Set) {
        auto& set = TFileLoad::DeclareSet<TCloneable>("QDTESTCLONE");
        set.String("denom", &TQDElement::GetDenom, &TQDElement::SetDenom);
        set.String("source", &TQDElement::GetSourceText, &TQDElement::SetSourceText);
        set.IntXY("size", &TQDElement::GetWidth, &TQDElement::SetWidth, &TQDElement::GetHeight,
                  &TQDElement::SetHeight);
        set.Color("frameColor", &TQDElement::GetFrameColor, &TQDElement::SetFrameColor);
        TCloneable::Set = &set;
    }
    // With EntrySet attached, Clone copies denom, source, size and frame colour, but not the
    // position 50, 60.
    auto* original = new TCloneable(TSheet::Current(), "#4+1");
    original->EntrySet = TCloneable::Set;
    original->setGeometry(50, 60, 140, 70);
    std::string name = "Druck";
    original->SetDenom(name);
    std::uint32_t c = 0x0000FF;
    original->SetFrameColor(c);
    TQDElement* copy = original->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Denom, "Druck");
    EXPECT_EQ(copy->Source, "#4+1");
    EXPECT_EQ(copy->size(), QSize(140, 70));
    EXPECT_EQ(copy->FrameColor, 0x0000FFu);
    EXPECT_EQ(copy->pos(), QPoint(0, 0));
    EXPECT_EQ(TSheet::Current()->Elements().back(), copy);
}
