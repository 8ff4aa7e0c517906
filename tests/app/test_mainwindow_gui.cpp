// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "app/uIconButton.h"
#include "app/uRibbonButton.h"
#include "instruments/uQDKinds.h"
#include "instruments/uSendAnim.h"

#include <thread>

using namespace quandor_test;

namespace {
// Colour values in the form TColorOf returns, so pixels from a grab and the Fill() results of the
// status field and the blink indicator can be compared with them directly.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kSilver = 0xC0C0C0;
// Used both for the status field's Fill() and for its pixel in a screenshot, so the two checks
// have to agree.
constexpr std::uint32_t kConnectedGreen = 0x00FF00;

// The colour of the newest feedback bar on a simulation strip, or 0 without one.
std::uint32_t NewestAnimColor(QWidget* strip) {
    // Relies on the newest feedback bar being the last one findChildren returns.
    const auto anims = strip->findChildren<TAnim*>();
    // None of the colours the tests expect is 0, so a strip without any bar fails the check
    // instead of passing it.
    if (anims.isEmpty()) return 0;
    // Reads the bar's Window palette role instead of grabbing pixels, so the result does not
    // depend on painting.
    return TColorOf(anims.last()->Bar()->palette().color(QPalette::Window));
}
} // namespace

// Adds nothing to WindowFixture; it only gives the window tests their suite name.
class MainWindow : public WindowFixture {};

// The tab bar and the ribbon stack must both start on the Edit page. The status text is compared
// literally, so it depends on the language that is active.
TEST_F(MainWindow, StartsOnEditPageWithOneSheet) {
    EXPECT_EQ(form->TabBar->ActiveIndex(), piEdit);
    EXPECT_EQ(form->Ribbons->currentIndex(), piEdit);
    EXPECT_EQ(TSheet::List().size(), 1u);
    EXPECT_TRUE(TSheet::EditMode());
    EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Getrennt"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quandor"));
}

TEST_F(MainWindow, ScreenshotOfEveryPageShowsSelectedTabAndStatus) {
    const char* names[] = {"run", "edit", "console", "terminal", "interface"};
    // The loop bound and the names array are written out by hand and follow the page indices 0 to
    // 4.
    for (int page = 0; page < 5; ++page) {
        SelectPage(page);
        SaveScreenshot(form.get(), QStringLiteral("mainwindow_%1").arg(QLatin1String(names[page])));
        const QImage shot = form->grab().toImage();
        // The selected tab is white and reaches the ribbon, the others are grey
        // and start 4 pixels lower.
        const QRect sel = form->TabBar->TabRect(page).translated(form->TabBar->pos());
        // The selected tab starts at the top of the tab bar, so a probe 2 px down is already
        // inside its white face.
        EXPECT_EQ(TColorOf(shot.pixelColor(sel.center().x(), sel.top() + 2)), kWhite) << page;
        // Picks tab 1 when tab 0 is selected, so the second probe never lands on the selected tab.
        const int other = page == 0 ? 1 : 0;
        const QRect oth = form->TabBar->TabRect(other).translated(form->TabBar->pos());
        // 6 px down lies inside the lower, unselected tab, whose face must not be white.
        EXPECT_NE(TColorOf(shot.pixelColor(oth.center().x(), oth.top() + 6)), kWhite) << page;
        // Row 1 of the window lies above the unselected tab, which starts 4 px lower, so it shows
        // the silver background.
        EXPECT_EQ(TColorOf(shot.pixelColor(oth.center().x(), 1)), kSilver) << page;
        // The connection status box is silver while disconnected.
        const QPoint status = form->StatusField->geometry().topLeft() + QPoint(4, 4);
        // Inset by 4 px from the corner so the probe lands on the box's fill and not on its edge.
        EXPECT_EQ(TColorOf(shot.pixelColor(status)), kSilver) << page;
        EXPECT_EQ(form->Ribbons->currentIndex(), page);
    }
}

TEST_F(MainWindow, ConnectedStatusIsGreenOnScreenshot) {
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    // Gives the event loop time to repaint the status field before the screenshot grabs it.
    Process(20);
    SaveScreenshot(form.get(), QStringLiteral("mainwindow_connected"));
    const QPoint status = form->StatusField->geometry().topLeft() + QPoint(4, 4);
    EXPECT_EQ(PixelAt(form.get(), status), kConnectedGreen);
}

// The visibility each page view is expected to have on one page.
struct PageCase {
    int page;
    bool worksheet, console, terminal, interface;
};

class PageSwitching : public WindowFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageSwitching, ShowsExactlyThePageView) {
    const PageCase c = GetParam();
    // Showing both edit panels beforehand lets the test prove that leaving the Edit page hides
    // them.
    form->PanelProperties->show();
    form->PanelChannelArea->show();
    // Goes to some other page first, so that selecting c.page is a real change. Selecting the
    // active tab raises no change.
    SelectPage(c.page == piEdit ? piRun : piEdit);
    SelectPage(c.page);
    EXPECT_EQ(form->Ribbons->currentIndex(), c.page);
    EXPECT_EQ(form->RunSheet->isVisible(), c.worksheet);
    EXPECT_EQ(form->ConsolePage->View()->isVisible(), c.console);
    EXPECT_EQ(form->TermPage->View()->isVisible(), c.terminal);
    EXPECT_EQ(form->InterfacePage->Sheet()->isVisible(), c.interface);
    // Only Run and Edit set edit mode, and they set it in opposite ways. The other pages leave it
    // as it was.
    if (c.page == piRun || c.page == piEdit) {
        EXPECT_EQ(TSheet::EditMode(), c.page == piEdit);
        EXPECT_EQ(form->RunSheet->Strip()->EditAllowed(), c.page == piEdit);
    }
    if (c.page != piEdit) {
        EXPECT_FALSE(form->PanelProperties->isVisible());
        EXPECT_FALSE(form->PanelChannelArea->isVisible());
    }
}

// Run and Edit both show the worksheet. They differ only in edit mode and in the side panels.
INSTANTIATE_TEST_SUITE_P(AllPages, PageSwitching,
                         ::testing::Values(PageCase{piRun, true, false, false, false},
                                           PageCase{piEdit, true, false, false, false},
                                           PageCase{piConsole, false, true, false, false},
                                           PageCase{piTerminal, false, false, true, false},
                                           PageCase{piInterface, false, false, false, true}));

// Selecting the active index, or an index outside the tabs (7 or -1), emits nothing. Only a real
// switch emits Changed, and it emits once.
TEST_F(MainWindow, SelectingTheActiveTabRaisesNoChange) {
    int changes = 0;
    QObject::connect(form->TabBar, &TTabBar::Changed, [&changes](int) { ++changes; });
    form->TabBar->Select(piEdit);
    form->TabBar->Select(7);
    form->TabBar->Select(-1);
    EXPECT_EQ(changes, 0);
    Click(form->TabBar->Tab(piConsole));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(form->TabBar->ActiveIndex(), piConsole);
}

// Terminal is selected so that tab 3 is the active one. Inactive tabs are 100 wide with a 1 px gap
// and sit 4 px down, so tab 1 starts at 2 + 100 + 1 = 103. Tab 3 would start at 2 + 3 × 101 = 305.
// As the active tab it grows by 2 px on each side, to x 303 with width 104, and reaches the top.
TEST_F(MainWindow, TabBarLayoutFollowsWidths) {
    SelectPage(piTerminal);
    const int h = form->TabBar->height();
    EXPECT_EQ(form->TabBar->TabRect(0), QRect(2, 4, 100, h - 4));
    EXPECT_EQ(form->TabBar->TabRect(1), QRect(103, 4, 100, h - 4));
    EXPECT_EQ(form->TabBar->TabRect(3), QRect(305 - 2, 0, 104, h));
    // From the file buttons to the status field, which keeps its place at the right.
    EXPECT_EQ(form->StatusField->geometry(), QRect(form->width() - 140, 4, 100, 22));
    EXPECT_EQ(form->TabBar->geometry(), QRect(120, 0, form->width() - 260, 30));
}

// The fixture's program ports are in place, and with them connecting succeeds. Connecting then
// starts the hub's refresh timer.
TEST_F(MainWindow, ConnectWithoutPortsShowsGreenAndAliveBlinks) {
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    EXPECT_TRUE(Terminal->Connected());
    EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Verbunden"));
    EXPECT_EQ(form->StatusField->Fill(), kConnectedGreen);
    EXPECT_TRUE(form->Alive->isVisible());
    EXPECT_TRUE(form->Hub->RefreshTimer().isActive());

    // Blinks: white and black in turn, with the refresh tick.
    const std::uint32_t first = form->Alive->Fill();
    // Waiting for the fill to change and then to come back covers one full blink cycle driven by
    // the refresh timer.
    EXPECT_TRUE(WaitFor([&] { return form->Alive->Fill() != first; }));
    EXPECT_TRUE(WaitFor([&] { return form->Alive->Fill() == first; }));

    // Disconnecting must undo every effect of connecting: the status text, the fill, the indicator
    // and the timer.
    form->RunPage->ButtonDisconnectClick();
    EXPECT_FALSE(Terminal->Connected());
    EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Getrennt"));
    EXPECT_EQ(form->StatusField->Fill(), kSilver);
    EXPECT_FALSE(form->Alive->isVisible());
    EXPECT_FALSE(form->Hub->RefreshTimer().isActive());
}

TEST_F(MainWindow, FailedConnectShowsInterfacePage) {
    // Ports whose ConnectAll fails. The failed connect must leave the window disconnected and
    // switch to the Interface page.
    struct FailingPorts : THubPorts {
        bool ConnectAll() override { return false; }
        void DisconnectAll() override {}
        void StartAll() override {}
        bool AnyConnectionLost() override { return false; }
        bool SendAll(std::string_view, int) override { return false; }
    } ports;
    Terminal->SetPorts(&ports);
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    // The fixture's ports are put back right after the connect attempt, before any check, because
    // ports lives on this test's stack.
    Terminal->SetPorts(&ProgramPorts());
    EXPECT_FALSE(Terminal->Connected());
    EXPECT_EQ(form->TabBar->ActiveIndex(), piInterface);
    EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Getrennt"));
    EXPECT_EQ(form->StatusField->Fill(), kSilver);
}

TEST_F(MainWindow, LostPortEndsTheConnectionThroughTheRunLoop) {
    struct LosingPorts : THubPorts {
        bool lost = false;
        bool ConnectAll() override { return true; }
        void DisconnectAll() override {}
        void StartAll() override {}
        bool AnyConnectionLost() override { return lost; }
        bool SendAll(std::string_view, int) override { return true; }
    } ports;
    Terminal->SetPorts(&ports);
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    // A port's receive thread that finds its device gone wakes the run loop.
    ports.lost = true;
    Terminal->RequestRunLoop();
    // The disconnect happens on the run loop, not in this call, so the test waits for it.
    EXPECT_TRUE(WaitFor([] { return !Terminal->Connected(); }));
    EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Getrennt"));
    Terminal->SetPorts(&ProgramPorts());
}

// Entering Run shows the compile outline. Connecting hides it and restores the frame colour. Going
// back to Edit disconnects and leaves the plain colour in place.
TEST_F(MainWindow, EditPageDisconnectsAndClearsCompileState) {
    auto* e = new TTestInstrument(TSheet::Current(), "#1");
    CompileForTest(e);
    SelectPage(piRun);
    EXPECT_TRUE(TQDElement::CompileStateShown());
    EXPECT_EQ(e->Frame->Outline(), TQDElement::kCompileOkColor);
    form->RunPage->ButtonConnectClick();
    EXPECT_FALSE(TQDElement::CompileStateShown());
    EXPECT_EQ(e->Frame->Outline(), e->FrameColor);
    SelectPage(piEdit);
    EXPECT_FALSE(Terminal->Connected());
    EXPECT_EQ(e->Frame->Outline(), e->FrameColor);
}

TEST_F(MainWindow, StripConnectOnConsolePageSwitchesToRunFirst) {
    SelectPage(piConsole);
    // The strip's connect button, pressed on the Console page, must first switch to Run and then
    // connect.
    form->ButtonFWConnectClick();
    EXPECT_EQ(form->TabBar->ActiveIndex(), piRun);
    EXPECT_TRUE(Terminal->Connected());
}

TEST_F(MainWindow, ClosingTheWindowDisconnects) {
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    form->close();
    EXPECT_FALSE(Terminal->Connected());
}

struct RecvCase {
    const char* field;
    double channel5;    // value of channel 5 afterwards
    std::uint32_t anim; // colour of the feedback bar
};

class SimulatedReceive : public WindowFixture, public ::testing::WithParamInterface<RecvCase> {};

// A command is taken from the first '#'. "abc#5F3;" sets channel 5 to 3. A '/' in front still
// stores the value, while text after the ';' or a missing '#' leaves the channel at -1. In every
// case the bar is 0x0000FF, which the file's comment calls unhandled.
TEST_P(SimulatedReceive, HandsTheCommandFromItsFirstHash) {
    const RecvCase c = GetParam();
    // Setting -1 first makes an untouched channel show up as -1, apart from any value a command
    // could set.
    Terminal->Channel(5).Value = -1;
    SelectPage(piRun);
    form->RunPage->EditSimulateRecv->setText(QString::fromUtf8(c.field));
    Click(form->RunPage->ButtonRecvSimu);
    EXPECT_EQ(Terminal->Channel(5).Value, c.channel5) << c.field;
    EXPECT_EQ(NewestAnimColor(form->RunPage->PanelRecvSimu), c.anim) << c.field;
}

// No instrument reads channel 5, so every command is unhandled: red.
INSTANTIATE_TEST_SUITE_P(FieldRules, SimulatedReceive,
                         ::testing::Values(RecvCase{"#5F2;", 2, 0x0000FF},
                                           RecvCase{"abc#5F3;", 3, 0x0000FF},
                                           RecvCase{"/#5F4;", 4, 0x0000FF},
                                           RecvCase{"abc#5F2;x", -1, 0x0000FF},
                                           RecvCase{"no command", -1, 0x0000FF}));

TEST_F(MainWindow, EnterInSimulationFieldPressesButtonAndInsertsNothing) {
    SelectPage(piRun);
    form->RunPage->EditSimulateRecv->setText(QStringLiteral("#6F7;"));
    // Return in the receive field presses its button. The field keeps its text, and channel 6 gets
    // 7.
    Key(form->RunPage->EditSimulateRecv, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(form->RunPage->EditSimulateRecv->text(), QStringLiteral("#6F7;"));
    EXPECT_EQ(Terminal->Channel(6).Value, 7);
    // Keypad Enter in the send field sends the field's default text and adds one feedback bar.
    Key(form->RunPage->EditSimulateSend, Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
    EXPECT_EQ(form->RunPage->EditSimulateSend->text(), QStringLiteral("#25STest;"));
    EXPECT_EQ(form->RunPage->PanelSendSimu->findChildren<TAnim*>().size(), 1);
}

// While disconnected, sending gives a 0x00FFFF bar and SendAll is never reached. After connecting,
// the field's text reaches SendAll and the bar is 0x008000.
TEST_F(MainWindow, ManualSendIsYellowWhileDisconnectedAndGreenWhenSent) {
    struct AcceptingPorts : THubPorts {
        std::string sent;
        bool ConnectAll() override { return true; }
        void DisconnectAll() override {}
        void StartAll() override {}
        bool AnyConnectionLost() override { return false; }
        bool SendAll(std::string_view c, int) override {
            sent = c;
            return true;
        }
    } ports;
    Terminal->SetPorts(&ports);
    SelectPage(piRun);
    Click(form->RunPage->ButtonSendSimu);
    EXPECT_EQ(NewestAnimColor(form->RunPage->PanelSendSimu), 0x00FFFFu);
    EXPECT_TRUE(ports.sent.empty());
    form->RunPage->ButtonConnectClick();
    Click(form->RunPage->ButtonSendSimu);
    EXPECT_EQ(NewestAnimColor(form->RunPage->PanelSendSimu), 0x008000u);
    EXPECT_EQ(ports.sent, "#25STest;");
    form->RunPage->ButtonDisconnectClick();
    Terminal->SetPorts(&ProgramPorts());
}

TEST_F(MainWindow, ValueResetReachesEveryElementOfEverySheet) {
    auto* a = new TTestInstrument(TSheet::Current());
    // AddTab makes the second sheet that List()[1] then returns.
    form->RunSheet->Strip()->AddTab();
    auto* b = new TTestInstrument(TSheet::List()[1]);
    a->InitValue = 3;
    b->InitValue = 4;
    a->SetValue(10);
    b->SetValue(11);
    // The reset sets each element back to its InitValue on both sheets and clears ValueChanged.
    form->RunPage->ButtonValResetClick();
    EXPECT_EQ(a->Shown, 3);
    EXPECT_EQ(b->Shown, 4);
    EXPECT_FALSE(a->ValueChanged);
}

TEST_F(MainWindow, CompileStateCheckBoxRestoresFrameColoursAtOnce) {
    auto* e = new TTestInstrument(TSheet::Current(), "#x");
    // The frame colour is set before compiling, so that exactly this colour is expected back when
    // the compile outline is hidden.
    e->FrameColor = 0x123456;
    CompileForTest(e);
    SelectPage(piRun);
    // The source "#x" is expected to fail to compile, so the outline shows the error colour.
    EXPECT_EQ(e->Frame->Outline(), TQDElement::kCompileErrorColor);
    form->RunPage->CheckBoxCompileState->setChecked(false);
    EXPECT_EQ(e->Frame->Outline(), 0x123456u);
    form->RunPage->CheckBoxCompileState->setChecked(true);
    EXPECT_EQ(e->Frame->Outline(), TQDElement::kCompileErrorColor);
    // While connected checking it has no visible effect.
    form->RunPage->CheckBoxCompileState->setChecked(false);
    form->RunPage->ButtonConnectClick();
    // Connecting hides the compile state, so ticking the box changes nothing while connected.
    form->RunPage->CheckBoxCompileState->setChecked(true);
    EXPECT_EQ(e->Frame->Outline(), 0x123456u);
}

TEST_F(MainWindow, PaletteOffersOnlyKindsThatExist) {
    SelectPage(piEdit);
    // Registering a kind with a null factory makes it count as missing, so its palette action is
    // disabled.
    TQDElement::RegisterKind(ikMultiTimeChart, nullptr);
    TQDElement::RegisterKind(ikTimeChart,
                             [](TInstrumentHost* s) { return new TTestInstrument(s); });
    // Emitting aboutToShow makes the palette check the registered kinds again before the actions
    // are inspected.
    emit form->EditPage->Palette(pgCharts)->aboutToShow();
    EXPECT_TRUE(form->EditPage->PaletteAction(ikTimeChart)->isEnabled());
    EXPECT_FALSE(form->EditPage->PaletteAction(ikMultiTimeChart)->isEnabled());
    form->EditPage->PaletteAction(ikTimeChart)->trigger();
    // Return places the new element on the empty sheet at (0, 0).
    Key(TSheet::Current(), Qt::Key_Return); // into view, where nothing stands
    ASSERT_EQ(TSheet::Current()->Elements().size(), 1u);
    EXPECT_EQ(TSheet::Current()->Elements()[0]->pos(), QPoint(0, 0));
    // Puts both kinds back as the kind table has them, so that later tests see their usual
    // factories.
    for (TInstrumentKind kind : {ikTimeChart, ikMultiTimeChart})
        KindRow(kind).Register(KindRow(kind));
}

TEST_F(MainWindow, PopupOpensTwoPixelsBelowItsButton) {
    // The expected point is the button's bottom-left corner in global coordinates, moved 2 px
    // down.
    const QPoint p = TEditPage::PopupPoint(form->EditPage->PaletteButton(pgCharts));
    const QPoint expected = form->EditPage->PaletteButton(pgCharts)->mapToGlobal(
        QPoint(0, form->EditPage->PaletteButton(pgCharts)->height() + 2));
    EXPECT_EQ(p, expected);
}

TEST(IconButton, HoverTintsAndLeaveRestores) {
    TIconButton b;
    b.SetColor(QColor(0xC0, 0xC0, 0xC0));
    Enter(&b);
    // Hovering shows kHoverColor. Leaving restores the colour given to SetColor, not a fixed
    // default.
    EXPECT_EQ(b.Color().rgb(), TIconButton::kHoverColor);
    Leave(&b);
    EXPECT_EQ(b.Color(), QColor(0xC0, 0xC0, 0xC0));
}

TEST(IconButton, KeyColourIsNotDrawn) {
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(QColor(0xC0, 0xC0, 0xC0));
    pic.setPixelColor(1, 1, Qt::black);
    // Pixels of the key colour become fully transparent, while every other pixel keeps its colour.
    const QImage keyed = KeyedPixmap(pic, QColor(0xC0, 0xC0, 0xC0)).toImage();
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(keyed.pixelColor(1, 1), QColor(Qt::black));
}

TEST(RibbonButton, ColourSetsFollowHoverAndPress) {
    TRibbonButton b;
    b.resize(100, 30);
    EXPECT_EQ(b.Colors(), TRibbonButton::kNormal);
    Enter(&b);
    EXPECT_EQ(b.Colors(), TRibbonButton::kHover);
    SendMouse(&b, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(b.Colors(), TRibbonButton::kPressed);
    // Leaving while the button is held shows the normal colours. Entering again before release
    // shows pressed once more.
    Leave(&b);
    EXPECT_EQ(b.Colors(), TRibbonButton::kNormal);
    Enter(&b);
    EXPECT_EQ(b.Colors(), TRibbonButton::kPressed); // still held
    int clicks = 0;
    QObject::connect(&b, &TRibbonButton::clicked, [&clicks] { ++clicks; });
    SendMouse(&b, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    // A release inside the button emits clicked once and returns it to the hover colours.
    EXPECT_EQ(b.Colors(), TRibbonButton::kHover);
    EXPECT_EQ(clicks, 1);
    SendMouse(&b, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    Leave(&b);
    // Released outside, after leaving, the button emits no click and goes back to normal.
    SendMouse(&b, QEvent::MouseButtonRelease, QPoint(500, 5), Qt::LeftButton);
    EXPECT_EQ(b.Colors(), TRibbonButton::kNormal);
    EXPECT_EQ(clicks, 1); // released outside: no click
}

TEST(RibbonButton, PaintsBorderAndGradient) {
    TRibbonButton b;
    b.resize(60, 30);
    const QImage img = b.grab().toImage();
    // Column 0 is the border.
    EXPECT_EQ(img.pixelColor(0, 10), TRibbonButton::kNormal.Border);
    // The face runs from the top colour down to the bottom colour.
    EXPECT_NEAR(img.pixelColor(30, 1).red(), TRibbonButton::kNormal.Top.red(), 2);
    EXPECT_NEAR(img.pixelColor(30, 28).red(), TRibbonButton::kNormal.Bottom.red(), 2);
}

TEST_F(MainWindow, AboutBoxShowsVersion) {
    form->About->SetTexts();
    // The text must begin with "Version: V" followed by the build's QUANDOR_VERSION.
    EXPECT_TRUE(form->About->MemoVersion->toPlainText().startsWith(QStringLiteral("Version: V") +
                                                                   QLatin1String(QUANDOR_VERSION)));
    EXPECT_EQ(form->About->windowTitle(), QStringLiteral("Über Quandor"));
}

TEST_F(MainWindow, ReceiveFieldReachesInstrumentOnChannelOneAtOnce) {
    auto* e = new TTestInstrument(TSheet::Current(), "#1");
    // Selecting Run compiles the sources, so InputOk is set before any command arrives.
    SelectPage(piRun); // compiles the sources
    ASSERT_TRUE(e->InputOk);
    ASSERT_FALSE(Terminal->Connected());
    form->RunPage->EditSimulateRecv->setText(QStringLiteral("#1F10;"));
    Click(form->RunPage->ButtonRecvSimu);
    // Even while disconnected, a simulated command for an instrument that reads it is evaluated
    // and drawn at once. The bar is 0x008000, handled.
    EXPECT_EQ(e->Draws, 1);
    EXPECT_EQ(e->Shown, 10);
    EXPECT_EQ(NewestAnimColor(form->RunPage->PanelRecvSimu), 0x008000u); // handled: green
}

TEST_F(MainWindow, SilentReceiveStoresButDoesNotEvaluate) {
    auto* e = new TTestInstrument(TSheet::Current(), "#7+#8");
    SelectPage(piRun);
    form->RunPage->EditSimulateRecv->setText(QStringLiteral("/#7F5;"));
    Click(form->RunPage->ButtonRecvSimu);
    // The '/' prefix stores channel 7 without evaluating, so there is no draw and the bar shows
    // unhandled.
    EXPECT_EQ(e->Draws, 0);
    EXPECT_EQ(NewestAnimColor(form->RunPage->PanelRecvSimu), 0x0000FFu);
    form->RunPage->EditSimulateRecv->setText(QStringLiteral("#8F1;"));
    Click(form->RunPage->ButtonRecvSimu);
    // The next command evaluates "#7+#8" with the stored 5, giving 5 + 1 = 6.
    EXPECT_EQ(e->Shown, 6);
}

TEST_F(MainWindow, TRefreshConcurrencyCommandFromReceiveThreadIsDrawnByTheTick) {
    auto* e = new TTestInstrument(TSheet::Current(), "#3*2");
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    // The predicate never holds, so WaitFor simply lets 450 pass. Draws is then read after a tick
    // with nothing new.
    WaitFor([] { return false; }, 450); // one tick with nothing new
    const int before = e->Draws;
    std::thread receiver([] {
        for (int i = 1; i <= 500; ++i) {
            const std::string cmd = "#3F" + std::to_string(i) + ";";
            // With false as the last argument, ProcessCommand only stores the value. The thread
            // never draws, and that leaves the drawing to the refresh tick.
            Terminal->ProcessCommand(cmd, nullptr, false);
        }
    });
    receiver.join();
    EXPECT_EQ(e->Draws, before); // stored, not drawn
    EXPECT_TRUE(WaitFor([&] { return e->Draws > before; }));
    // The tick draws once with the latest value only: 500 × 2 = 1000.
    EXPECT_EQ(e->Shown, 1000);
    WaitFor([] { return false; }, 900); // later ticks: nothing new, nothing drawn
    // The whole burst of 500 commands yields exactly one draw, and later ticks without new input
    // draw nothing.
    EXPECT_EQ(e->Draws, before + 1);
}
