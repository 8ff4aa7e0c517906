// SPDX-License-Identifier: GPL-3.0-or-later
// What the gauge and the bar graph share: dragging along the scale and sending when the
// button is let go, the compile colours of input and output, and the inner output part.
#include "support/WindowFixture.h"

#include "datapath/uScaleMath.h"
#include "instruments/uQDAnalogDisp.h"
#include "instruments/uQDBargraph.h"
#include "instruments/uSendAnim.h"
#include "project/uFileLoader.h"

#include <QPointer>
#include <string>
#include <vector>

using namespace quandor_test;

namespace {

// Fixture that points the terminal at recording ports for each test, so that sends can be read
// from ports.sent, and hands the program's own ports back afterwards.
class Scales : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Terminal->SetPorts(&ports);
    }
    void TearDown() override {
        // Disconnects while the recording ports are still in place, and only then restores the
        // program's ports before the base teardown.
        Terminal->Disconnect();
        Terminal->SetPorts(&ProgramPorts());
        WindowFixture::TearDown();
    }
    static TQDScale* Make(TInstrumentKind kind, int mode, const std::string& in,
                          const std::string& out) {
        // CreateKind builds an instrument by kind; the cast yields null for a kind that is not a
        // scale, so only the gauge and bar kinds are passed.
        auto* s = dynamic_cast<TQDScale*>(TQDElement::CreateKind(kind, TSheet::Current()));
        std::string a = in, b = out;
        s->SetSourceText(a);
        s->SetOutSource(b);
        s->SetMode(mode);
        return s;
    }
    void RunConnected() {
        SelectPage(piRun);
        form->RunPage->ButtonConnectClick();
        ASSERT_TRUE(Terminal->Connected());
    }
    // The point of the view at a fraction of the scale, halfway across; or beyond the
    // view across the scale.
    static QPoint At(TQDScale* s, double fraction, bool outside = false) {
        // The view's run span and the orientation give the pixel along the scale; across it, the
        // point is the middle of the view or 5 pixels past its far edge.
        const scalemath::TSpan span = s->View->Run();
        const int along = scalemath::PixelOf(span, fraction, s->IsVertical);
        const int across = outside ? (s->IsVertical ? s->View->width() : s->View->height()) + 5
                                   : (s->IsVertical ? s->View->width() : s->View->height()) / 2;
        return s->IsVertical ? QPoint(across, along) : QPoint(along, across);
    }
    static void Press(TQDScale* s, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        SendMouse(s->View, QEvent::MouseButtonPress, p, b);
    }
    static void Move(TQDScale* s, QPoint p) {
        SendMouse(s->View, QEvent::MouseMove, p, Qt::LeftButton);
    }
    static void Release(TQDScale* s, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        SendMouse(s->View, QEvent::MouseButtonRelease, p, b);
    }
    // Where the dragged mark stands: the gauge's knob, the bar's level.
    static double Dragged(TQDScale* s) {
        // The gauge keeps its mark as the scale's slider position and the bar as its level, both
        // as fractions of the scale.
        if (auto* g = dynamic_cast<TQDAnalogDisp*>(s)) return g->Scale->SliderPos;
        return dynamic_cast<TQDBargraph*>(s)->Bar->Level;
    }
    RecordingPorts ports;
};

// ---------------------------------------------------------------- sending on release

struct ReleaseCase {
    const char* name;
    TInstrumentKind kind;
    int mode;
    bool vertical;
    int steps;
    double at; // fraction of the scale where the button goes down and up
    std::vector<std::string> sent;
    double shown; // where the mark stands afterwards
};

class ScaleReleases : public Scales, public ::testing::WithParamInterface<ReleaseCase> {};

// Press at 10 %, drag to 70 %, then release at the case's place: only the release point decides
// what is sent, and only at release.
TEST_P(ScaleReleases, SendsTheSnappedValueWhenLetGo) {
    const ReleaseCase c = GetParam();
    TQDScale* s = Make(c.kind, c.mode, "", "#6");
    int orientation = c.vertical ? 1 : 0, steps = c.steps;
    s->SetOrientation(orientation);
    s->SetSteps(steps);
    RunConnected();
    Press(s, At(s, 0.1));
    Move(s, At(s, 0.7));
    EXPECT_TRUE(ports.sent.empty()) << "nothing is sent while dragging";
    Release(s, At(s, c.at));
    EXPECT_EQ(ports.sent, c.sent);
    EXPECT_DOUBLE_EQ(Dragged(s), c.shown);
}

// Each case is named for its test id; with "#6" as output, the sent number is the snapped value on
// a 0 to 100 scale, so 0.43 with 20 steps of 5 becomes 45, with 10 steps of 10 becomes 40, and
// 0.87 with 10 steps becomes 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleReleases,
    ::testing::Values(
        // 0..100 in 20 steps: 43 % is nearest to 45.
        ReleaseCase{"gauge", ikAnalogDisp, TQDScale::mdOut, false, 20, 0.43, {"#6F45;"}, 0.45},
        ReleaseCase{
            "gauge_inout", ikAnalogDisp, TQDScale::mdInOut, false, 20, 0.43, {"#6F45;"}, 0.45},
        ReleaseCase{
            "gauge_vertical", ikAnalogDisp, TQDScale::mdOut, true, 20, 0.43, {"#6F45;"}, 0.45},
        // The bar snaps to whole segments.
        ReleaseCase{"bar", ikBargraph, TQDScale::mdOut, true, 10, 0.43, {"#6F40;"}, 0.4},
        ReleaseCase{"bar_20", ikBargraph, TQDScale::mdInOut, true, 20, 0.43, {"#6F45;"}, 0.45},
        ReleaseCase{
            "bar_horizontal", ikBargraph, TQDScale::mdOut, false, 10, 0.87, {"#6F90;"}, 0.9},
        // Beyond the ends: the end value.
        ReleaseCase{"gauge_beyond", ikAnalogDisp, TQDScale::mdOut, false, 20, 1.3, {"#6F100;"}, 1},
        // A step count of 0 is one step over the whole scale.
        ReleaseCase{"no_steps", ikAnalogDisp, TQDScale::mdOut, false, 0, 0.43, {"#6F0;"}, 0},
        // Input only: the mouse does nothing.
        ReleaseCase{"gauge_in", ikAnalogDisp, TQDScale::mdIn, false, 20, 0.43, {}, 0},
        ReleaseCase{"bar_in", ikBargraph, TQDScale::mdIn, true, 10, 0.43, {}, 0.5}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

class ScaleLetGoBeside : public Scales, public ::testing::WithParamInterface<TInstrumentKind> {};

// A normal press and release at 43 % first sends 45 and makes 0.45 the last value, which the
// off-scale moves below fall back to.
TEST_P(ScaleLetGoBeside, SendsNothingAndGoesBackToTheLastValue) {
    TQDScale* s = Make(GetParam(), TQDScale::mdOut, "", "#6");
    int steps = 20;
    s->SetSteps(steps);
    RunConnected();
    Press(s, At(s, 0.43));
    Release(s, At(s, 0.43));
    ASSERT_EQ(ports.sent, (std::vector<std::string>{"#6F45;"}));

    Press(s, At(s, 0.8));
    // The press moves the mark to the pointer at once.
    EXPECT_DOUBLE_EQ(Dragged(s), 0.8);
    // Pulled off the scale the mark shows the last value; back on, it follows again.
    Move(s, At(s, 0.9, true));
    EXPECT_DOUBLE_EQ(Dragged(s), 0.45);
    Move(s, At(s, 0.9));
    EXPECT_DOUBLE_EQ(Dragged(s), 0.9);
    // Letting go off the scale leaves the mark on the last sent value and sends nothing more.
    Release(s, At(s, 0.9, true));
    EXPECT_DOUBLE_EQ(Dragged(s), 0.45);
    EXPECT_EQ(ports.sent.size(), 1u);

    // Another button neither starts a drag nor sends.
    Press(s, At(s, 0.2), Qt::RightButton);
    Release(s, At(s, 0.2), Qt::RightButton);
    EXPECT_EQ(ports.sent.size(), 1u);
    EXPECT_DOUBLE_EQ(Dragged(s), 0.45);
}

// Names each instantiation after the kind's set name from KindRow.
INSTANTIATE_TEST_SUITE_P(Kinds, ScaleLetGoBeside, ::testing::Values(ikAnalogDisp, ikBargraph),
                         [](const ::testing::TestParamInfo<TInstrumentKind>& info) {
                             return std::string(KindRow(info.param).SetName);
                         });

// The colour of the newest send feedback bar on an instrument; none without one.
QColor LastFeedback(QWidget* instrument) {
    const auto anims = instrument->findChildren<TAnim*>();
    if (anims.isEmpty() || !anims.back()->Bar()) return QColor();
    return anims.back()->Bar()->palette().color(QPalette::Window);
}

// Two ways a send fails after a release: the bar is released before connecting, and the gauge's
// output "#6+1" is an expression. Both marks stay where they were released instead of falling
// back, each shows its own feedback colour, and nothing reaches the ports.
TEST_F(Scales, ARefusedOrUnconnectedSendKeepsTheReleasedPlace) {
    TQDScale* refused = Make(ikAnalogDisp, TQDScale::mdOut, "", "#6+1");
    TQDScale* unconnected = Make(ikBargraph, TQDScale::mdOut, "", "#6");
    unconnected->move(0, 100);
    SelectPage(piRun);
    Press(unconnected, At(unconnected, 0.7));
    Release(unconnected, At(unconnected, 0.7));
    EXPECT_DOUBLE_EQ(Dragged(unconnected), 0.7);
    EXPECT_EQ(LastFeedback(unconnected), TAnim::ColorOf(ssNotSent));

    form->RunPage->ButtonConnectClick();
    Press(refused, At(refused, 0.3));
    Release(refused, At(refused, 0.3));
    EXPECT_DOUBLE_EQ(Dragged(refused), 0.3);
    EXPECT_EQ(LastFeedback(refused), TAnim::ColorOf(ssRefused));
    EXPECT_TRUE(ports.sent.empty());
}

// ---------------------------------------------------------------- compile colours

struct CompileColorCase {
    TInstrumentKind kind;
    int mode;
    const char* in;
    const char* out;
    std::uint32_t color;
};

class ScaleCompileColor : public Scales, public ::testing::WithParamInterface<CompileColorCase> {};

// The outline colour judges only the sources the mode uses: the input for mdIn, the output for
// mdOut, and both for mdInOut.
TEST_P(ScaleCompileColor, JudgesWhatTheModeUses) {
    const CompileColorCase c = GetParam();
    TQDScale* s = Make(c.kind, c.mode, c.in, c.out);
    SelectPage(piRun);
    EXPECT_EQ(s->Frame->Outline(), c.color) << c.mode << " " << c.in << " -> " << c.out;
}

constexpr std::uint32_t kOk = TQDElement::kCompileOkColor;
constexpr std::uint32_t kEmpty = TQDElement::kCompileEmptyColor;
constexpr std::uint32_t kError = TQDElement::kCompileErrorColor;

// mdIn ignores the bad output "#6+1" and mdOut ignores the bad input "#5*". For mdInOut, two empty
// sources give the empty colour, one filled source is enough for OK, and one bad source such as
// "#x" or "#5*" gives the error colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleCompileColor,
    ::testing::Values(CompileColorCase{ikAnalogDisp, TQDScale::mdIn, "#5*2", "#6+1", kOk},
                      CompileColorCase{ikAnalogDisp, TQDScale::mdIn, "", "#6", kEmpty},
                      CompileColorCase{ikAnalogDisp, TQDScale::mdOut, "#5*", "#6", kOk},
                      CompileColorCase{ikAnalogDisp, TQDScale::mdOut, "#5", "#6+1", kError},
                      CompileColorCase{ikAnalogDisp, TQDScale::mdInOut, "", "", kEmpty},
                      CompileColorCase{ikAnalogDisp, TQDScale::mdInOut, "#5", "", kOk},
                      CompileColorCase{ikAnalogDisp, TQDScale::mdInOut, "", "#6", kOk},
                      CompileColorCase{ikAnalogDisp, TQDScale::mdInOut, "#5", "#x", kError},
                      CompileColorCase{ikBargraph, TQDScale::mdOut, "", "#6+1", kError},
                      CompileColorCase{ikBargraph, TQDScale::mdInOut, "#5*", "#6", kError}));

// ---------------------------------------------------------------- output part

TEST_F(Scales, TheOutputPartFollowsItsInstrumentAndGoesWithIt) {
    // Loading one gauge in inOut mode puts two elements on the sheet: the gauge and, after it, its
    // output part carrying outSource and outDenom.
    TFileLoad::LoadText("QDANALOGDISP\n"
                        "outDenom \"Soll\"\n"
                        "source \"#5\"\n"
                        "outSource \"#6\"\n"
                        "mode inOut\n");
    const auto& elements = TSheet::Current()->Elements();
    ASSERT_EQ(elements.size(), 2u);
    auto* gauge = dynamic_cast<TQDAnalogDisp*>(elements[0]);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(elements[1], gauge->OutputPart);
    EXPECT_EQ(gauge->OutputPart->Source, "#6");
    EXPECT_EQ(gauge->OutputPart->Denom, "Soll");

    // A clone gets an output part of its own with the same source.
    auto* copy = dynamic_cast<TQDAnalogDisp*>(gauge->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->OutputPart, gauge->OutputPart);
    EXPECT_EQ(copy->OutputPart->Source, "#6");

    QPointer<TQDElement> part = gauge->OutputPart;
    SelectPage(piRun);
    // On the run page the part is registered as an output user of channel 6.
    ASSERT_TRUE(Terminal->Channel(6).OutputUsers.Contains(part.data()));
    // Deleting the gauge deletes its part as well, which the QPointer shows by turning null, and
    // channel 6 is left with no output users.
    delete gauge;
    EXPECT_TRUE(part.isNull());
    EXPECT_EQ(TSheet::Current()->Elements().size(), 2u);
    EXPECT_TRUE(Terminal->Channel(6).OutputUsers.Empty());
}

} // namespace
