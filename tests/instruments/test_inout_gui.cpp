// SPDX-License-Identifier: GPL-3.0-or-later
// The in/out relay: what it forwards and when, its compile colours, its inner output
// part's life, its entry set and page, and the road over a real UDP port.
#include "support/WindowFixture.h"
#include "workspace/PropertyTestSupport.h"

#include "instruments/uQDInOut.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"
#include "project/uFileLoader.h"
#include "ui/uEERows.h"

#include <QPointer>
#include <string>
#include <thread>
#include <vector>

using namespace quandor_test;

// Sends go to recording ports, so each test can compare the exact commands forwarded. TearDown
// disconnects before the program ports are restored.
class InOut : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Terminal->SetPorts(&ports);
    }
    void TearDown() override {
        Terminal->Disconnect();
        Terminal->SetPorts(&ProgramPorts());
        WindowFixture::TearDown();
    }
    // The setters take non-const strings, hence the local copies. The relay belongs to the current
    // sheet, and SetOutSource feeds its separate output part.
    TQDInOut* Make(const std::string& in, const std::string& out) {
        auto* r = new TQDInOut(TSheet::Current());
        std::string a = in, b = out;
        r->SetSourceText(a);
        r->SetOutSource(b);
        return r;
    }
    // The run page compiles every source and shows the compile state.
    void Run() { SelectPage(piRun); }
    // Tests call Run() first, so that the sources are compiled before connecting.
    void Connect() {
        form->RunPage->ButtonConnectClick();
        ASSERT_TRUE(Terminal->Connected());
    }
    RecordingPorts ports;
};

// sent is the complete list of commands expected on the ports, in order; an empty list means
// nothing may be sent.
struct ForwardCase {
    const char* in;
    const char* out;
    const char* received; // as typed into the receive simulation
    std::vector<std::string> sent;
};

class InOutForwards : public InOut, public ::testing::WithParamInterface<ForwardCase> {};

// The ports are compared straight after SimulateReceive returns. Forwarding must therefore happen
// synchronously inside the command handling, not on a later tick.
TEST_P(InOutForwards, AtOnceWhileTheCommandIsHandled) {
    const ForwardCase c = GetParam();
    Make(c.in, c.out);
    Run();
    Connect();
    // Checked straight after the hub returns: no tick, no event in between.
    Terminal->SimulateReceive(c.received);
    EXPECT_EQ(ports.sent, c.sent) << c.in << " -> " << c.out << " on " << c.received;
}

// Worked cases follow. F3 through #5*2 gives #6F6. A decimal comma on input comes out as a point:
// 1,5 becomes 1.5. 1e300 * 1e6 is written as 1E+306. A leading "/" makes the command silent. An
// output that is not a plain channel (#6+1, #x) sends nothing. So does a value with no number
// text, such as 3/0 or sqrt(-1), and so does a command on a channel other than the input.
INSTANTIATE_TEST_SUITE_P(
    Cases, InOutForwards,
    ::testing::Values(ForwardCase{"#5*2", "#6", "#5F3;", {"#6F6;"}},
                      ForwardCase{"#5", "#6", "#5SHallo;", {"#6SHallo;"}},
                      ForwardCase{"#5", "#6", "#5S;", {"#6S;"}},
                      // A text that would start another command at the receiver.
                      ForwardCase{"#5", "#6", "#5Sa#7F1;", {}},
                      // A formula takes no text.
                      ForwardCase{"#5+0", "#6", "#5SHallo;", {}},
                      ForwardCase{"#5", "#6", "#5F1,5;", {"#6F1.5;"}},
                      // The number text as the protocol writes it.
                      ForwardCase{"#5*0.1", "#60", "#5F3;", {"#60F0.3;"}},
                      ForwardCase{"#5*1000000", "#6", "#5F1e300;", {"#6F1E+306;"}},
                      ForwardCase{"#5", "#6", "/#5F3;", {}}, // silent
                      ForwardCase{"#5", "", "#5F3;", {}},    // no output
                      ForwardCase{"#5", "#6+1", "#5F3;", {}}, ForwardCase{"#5", "#x", "#5F3;", {}},
                      // A value without number text is not sent.
                      ForwardCase{"#5/0", "#6", "#5F3;", {}},
                      ForwardCase{"sqrt(#5)", "#6", "#5F-1;", {}},
                      ForwardCase{"#5", "#6", "#7F3;", {}}));

// Run compiles without connecting, so values are computed but not sent: 2 * 2 = 4 and 2 * 3 = 6.
// Once connected, 3 gives 6 and 9, and only the relay with an output sends, as #6F9.
TEST_F(InOut, KeepsTheValueWithoutOutputOrConnection) {
    TQDInOut* noOutput = Make("#5*2", "");
    TQDInOut* relay = Make("#5*3", "#6");
    Run();
    Terminal->SimulateReceive("#5F2;");
    EXPECT_EQ(noOutput->Value, 4);
    EXPECT_EQ(relay->Value, 6);
    EXPECT_TRUE(ports.sent.empty());
    Connect();
    Terminal->SimulateReceive("#5F3;");
    EXPECT_EQ(noOutput->Value, 6);
    EXPECT_EQ(ports.sent, (std::vector<std::string>{"#6F9;"}));
    // The relay draws nothing: the tick leaves it alone.
    const auto& shown = TQDElement::DisplayList();
    // The relay is absent from the display list, yet ValueChanged is still set by the received
    // value.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), relay), 0);
    EXPECT_TRUE(relay->ValueChanged);
}

class InOutConcurrency : public InOut {};

TEST_F(InOutConcurrency, ForwardsFromTheReceivingThread) {
    Make("#5*2", "#6");
    Run();
    Connect();
    // The same path as a port's receiver: 4 * 2 = 8 must be sent even when the command comes from
    // a thread other than the GUI thread.
    std::thread receiver([] { Terminal->ProcessCommand("#5F4;", nullptr, false); });
    receiver.join();
    EXPECT_EQ(ports.sent, (std::vector<std::string>{"#6F8;"}));
}

TEST_F(InOut, TextThatWouldOutgrowACommandIsNotSent) {
    // Forwarded on #60 the text makes a command of 255 characters, on #600 one more.
    const std::string text(250, 'x');
    Make("#5", "#60");
    Make("#5", "#600");
    Run();
    Connect();
    Terminal->SimulateReceive("#5S" + text + ";");
    ASSERT_EQ(ports.sent.size(), 1u);
    EXPECT_EQ(ports.sent[0], "#60S" + text + ";");
    EXPECT_EQ(ports.sent[0].size(), 255u);
}

TEST_F(InOut, ValueResetForwardsNothing) {
    TQDInOut* r = Make("#5", "#6");
    Run();
    Connect();
    // A reset sets the value to 0 without sending it on.
    form->RunPage->ButtonValResetClick();
    EXPECT_TRUE(ports.sent.empty());
    EXPECT_EQ(r->Value, 0);
}

struct RelayColorCase {
    const char* in;
    const char* out;
    std::uint32_t color;
};

class InOutCompileColor : public InOut, public ::testing::WithParamInterface<RelayColorCase> {};

// The outline shows the combined compile state of input and output. Both empty count as empty. An
// empty output with a working input is ok. A broken input, a non-channel output, or an output
// without an input is an error.
TEST_P(InOutCompileColor, JudgesInputAndOutput) {
    const RelayColorCase c = GetParam();
    TQDInOut* r = Make(c.in, c.out);
    Run();
    EXPECT_EQ(r->Frame->Outline(), c.color) << c.in << " -> " << c.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InOutCompileColor,
    ::testing::Values(RelayColorCase{"", "", TQDElement::kCompileEmptyColor},
                      RelayColorCase{"#5", "", TQDElement::kCompileOkColor},
                      RelayColorCase{"#5*2", "#6", TQDElement::kCompileOkColor},
                      RelayColorCase{"#5*", "#6", TQDElement::kCompileErrorColor},
                      RelayColorCase{"#5", "#6+1", TQDElement::kCompileErrorColor},
                      RelayColorCase{"", "#6", TQDElement::kCompileErrorColor}));

// On the run page the relay is visible while disconnected, showing its compile outline. Once
// connected it is hidden and its outline returns to FrameColor.
TEST_F(InOut, HiddenWhileConnectedShownWhileTheCompileStateIs) {
    TQDInOut* r = Make("#5", "#6");
    Run();
    EXPECT_TRUE(r->isVisible());
    Connect();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(r->Frame->Outline(), r->FrameColor);
}

TEST_F(InOut, CaptionsFollowNameSourcesAndShowFlag) {
    TQDInOut* r = Make("#5*2", "#6");
    EXPECT_EQ(r->NameLabel->text(), QStringLiteral("E/A-Kanal"));
    EXPECT_EQ(r->InputLabel->text(), QStringLiteral("#5*2"));
    EXPECT_EQ(r->OutputLabel->text(), QStringLiteral("#6"));
    // The flag has no setter of its own: it changes through the schema.
    r->EntrySet->Find("showDenom")->LoadValue(*r, "false");
    EXPECT_EQ(r->NameLabel->text(), QStringLiteral(" "));
    // Markup in a name stays text.
    std::string name = "<b>fett</b>";
    r->EntrySet->Find("showDenom")->LoadValue(*r, "true");
    r->SetDenom(name);
    EXPECT_EQ(r->NameLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(r->NameLabel->text(), QStringLiteral("<b>fett</b>"));
    // At width 200 each label is 197 wide. The name starts at x 3, and the input and output rows
    // start at x 28, right of the arrow, with rows 20 pixels apart.
    int w = 200;
    r->SetWidth(w);
    EXPECT_EQ(r->NameLabel->geometry(), QRect(3, 0, 197, 20));
    EXPECT_EQ(r->InputLabel->geometry(), QRect(28, 20, 197, 20));
    EXPECT_EQ(r->OutputLabel->geometry(), QRect(28, 40, 197, 20));
}

TEST_F(InOut, OutputChannelKeepsItsFirst255Bytes) {
    // The output source keeps only its first 255 bytes.
    TQDInOut* r = Make("#5", std::string(300, '1'));
    EXPECT_EQ(r->OutputPart->Source.size(), 255u);
}

// The output part is a sheet element of its own, which is why there are 2 elements. Deleting the
// relay must destroy the part, which the QPointer shows by becoming null, and must unregister both
// channels. A later receive must then send nothing.
TEST_F(InOut, DeletingTakesTheOutputPartAndLeavesNoPointerBehind) {
    TQDInOut* r = Make("#5", "#6");
    QPointer<TQDElement> part = r->OutputPart;
    Run();
    ASSERT_EQ(TSheet::Current()->Elements().size(), 2u);
    ASSERT_TRUE(Terminal->Channel(5).Dependents.Contains(r));
    ASSERT_TRUE(Terminal->Channel(6).OutputUsers.Contains(part.data()));
    delete r;
    EXPECT_TRUE(part.isNull());
    EXPECT_TRUE(TSheet::Current()->Elements().empty());
    EXPECT_TRUE(Terminal->Channel(5).Dependents.Empty());
    EXPECT_TRUE(Terminal->Channel(6).OutputUsers.Empty());
    Connect();
    Terminal->SimulateReceive("#5F3;");
    EXPECT_TRUE(ports.sent.empty());
}

TEST_F(InOut, ReadFromTheFileItsOutputPartFollowsIt) {
    // One QDINOUT section creates both elements, and the output part takes index 1 right after its
    // relay.
    TFileLoad::LoadText("QDINOUT\n"
                        "denom \"Sag hi\"\n"
                        "inSource \"#5*2\"\n"
                        "outSource \"#6\"\n"
                        "showDenom false\n");
    // One section makes the relay and its output part, which follows it in the sheet.
    ASSERT_EQ(TSheet::Current()->Elements().size(), 2u);
    auto* back = dynamic_cast<TQDInOut*>(TSheet::Current()->Elements()[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(TSheet::Current()->Elements()[1], back->OutputPart);
    EXPECT_EQ(back->OutputPart->Source, "#6");
    EXPECT_EQ(back->NameLabel->text(), QStringLiteral(" "));
    EXPECT_EQ(back->OutputLabel->text(), QStringLiteral("#6"));

    // A copy has an output part of its own.
    auto* copy = dynamic_cast<TQDInOut*>(back->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->OutputPart->Source, "#6");
    EXPECT_NE(copy->OutputPart, back->OutputPart);
    EXPECT_EQ(TSheet::Current()->Elements().size(), 4u);
}

TEST_F(InOut, FromThePaletteThroughThePage) {
    SelectPage(piEdit);
    QAction* item = form->EditPage->PaletteAction(ikInOut);
    // The palette's entries are enabled on aboutToShow, so the signal is emitted by hand before
    // the action is checked and triggered.
    emit form->EditPage->Palette(pgExtended)->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    Key(TSheet::Current(), Qt::Key_Return); // into view, where nothing stands
    ASSERT_EQ(TSheet::Current()->Elements().size(), 2u);
    auto* r = dynamic_cast<TQDInOut*>(TSheet::Current()->Elements()[0]);
    ASSERT_NE(r, nullptr);

    Process();
    Click(r->EditComp);
    ASSERT_EQ(TPropertyEditor::EditedElement(), static_cast<TFLTarget*>(r));
    TEEEAusgang* output = nullptr;
    TEEEEingang* input = nullptr;
    // The property page's rows are told apart by type to find the input and the output entry.
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows) {
        if (auto* o = dynamic_cast<TEEEAusgang*>(row))
            output = o;
        else if (auto* i = dynamic_cast<TEEEEingang*>(row))
            input = i;
    }
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    TypeAndEnter(input->Edit, QStringLiteral("#5*2"));
    TypeAndEnter(output->Edit, QStringLiteral("#6"));
    SaveScreenshot(form->PanelProperties, QStringLiteral("inout_properties"));
    EXPECT_EQ(r->Source, "#5*2");
    EXPECT_EQ(r->OutputPart->Source, "#6");
    EXPECT_EQ(r->OutputLabel->text(), QStringLiteral("#6"));

    Run();
    Connect();
    // The simulation goes through the run page's edit field, as a user would type it, rather than
    // calling the terminal directly.
    form->RunPage->EditSimulateRecv->setText(QStringLiteral("#5F3;"));
    form->RunPage->SimulateRecv();
    EXPECT_EQ(ports.sent, (std::vector<std::string>{"#6F6;"}));
}

TEST_F(InOut, LooksLikeARelayOnTheEditPage) {
    SelectPage(piEdit);
    TQDInOut* r = Make("#5*2", "#6");
    r->move(20, 20);
    Process(20);
    const QString file = SaveScreenshot(r, QStringLiteral("inout_edit"));
    const QImage img(file);
    ASSERT_FALSE(img.isNull());
    // The probes work on the saved screenshot. The pixel at (1, 58) must be the grey C0C0C0. The
    // arrow area, x 6..25 and y 27..54, must hold more than 40 pixels whose green exceeds both red
    // and blue by over 40.
    EXPECT_EQ(TColorOf(img.pixelColor(1, 58)), 0xC0C0C0u);
    // The arrow is drawn in green at its place.
    int green = 0;
    for (int x = 6; x < 26; ++x)
        for (int y = 27; y < 55; ++y) {
            const QColor c = img.pixelColor(x, y);
            green += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        }
    EXPECT_GT(green, 40);
    // Dark text on the name, input and output lines, right of the arrow.
    for (int line : {0, 20, 40}) {
        int dark = 0;
        for (int x = 30; x < 110; ++x)
            for (int y = line + 2; y < line + 18; ++y)
                dark += img.pixelColor(x, y).lightness() < 90;
        EXPECT_GT(dark, 5) << "line at " << line;
    }
}

// ---------------------------------------------------------------- over a real port

class InOutUdpConcurrency : public WindowFixture {
protected:
    // Binding the peer to port 0 gives it a free port. The program's UDP port listens on another
    // free port, answers to the peer, and the peer is connected to it.
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(peer.Bind("127.0.0.1", "0"));
        TUDPPort& port = ProgramPorts().AddPort<TUDPPort>();
        port.SetPort(FreePort());
        port.SetClientIp("127.0.0.1");
        port.SetClientPort(std::to_string(peer.LocalPort()));
        ASSERT_TRUE(peer.Connect("127.0.0.1", port.Port()));
    }
    void TearDown() override {
        Terminal->Disconnect();
        ProgramPorts().RemoveAll();
        WindowFixture::TearDown();
    }
    // The number comes from a probe socket bound to port 0.
    static std::string FreePort() {
        TUdpSocket probe;
        probe.Bind("127.0.0.1", "0");
        return std::to_string(probe.LocalPort());
    }
    std::string PeerReceives(int timeoutMs = 2000) {
        char buffer[512];
        const int n = peer.Receive(buffer, sizeof buffer, timeoutMs);
        return n < 0 ? "<none>" : std::string(buffer, std::size_t(n));
    }
    TUdpSocket peer;
};

TEST_F(InOutUdpConcurrency, ReceivedCommandGoesBackOutComputed) {
    auto* r = new TQDInOut(TSheet::Current());
    std::string in = "#5*2", out = "#6";
    r->SetSourceText(in);
    r->SetOutSource(out);
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    ASSERT_EQ(ProgramPorts().Count(), 1);
    ASSERT_TRUE(peer.Send("#5F3;"));
    EXPECT_EQ(PeerReceives(), "#6F6;");
    // One datagram carries two commands. The text is not forwarded through the formula, and -0,25
    // * 2 is sent as #6F-0.5. A third receive with a short timeout must find no further datagram.
    ASSERT_TRUE(peer.Send("#5SHallo;#5F-0,25;"));
    EXPECT_EQ(PeerReceives(), "#6F-0.5;");
    EXPECT_EQ(PeerReceives(200), "<none>");
}
