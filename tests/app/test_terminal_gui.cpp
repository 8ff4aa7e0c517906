// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal page: the monitored port's bytes as cells and its commands in the grid,
// the port choice, clearing, the lamp and the look of the cells.
#include "support/WindowFixture.h"

#include "app/uRibbonButton.h"
#include "app/uTermBox.h"
#include "app/uTermPage.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"

using namespace quandor_test;

namespace {

// Appends each cell's Char in order, so a test can compare a whole view with one literal such as
// "#3F3;|".
std::string CellsOf(const TTermLines& lines) {
    std::string bytes;
    for (int i = 0; i < lines.CellCount(); ++i)
        bytes += char(lines.Cell(i).Char);
    return bytes;
}

// Renders each grid row as "column 0/column 1". An empty second column leaves the row ending in
// "/", as in "2 | '#2F2;'/". Both columns of every row must hold an item.
QStringList RowsOf(QTableWidget* grid) {
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << grid->item(r, 0)->text() + "/" + grid->item(r, 1)->text();
    return rows;
}

// Two UDP ports, each with a device socket of its own.
class TerminalUdpConcurrency : public WindowFixture {
protected:
    // For each device socket: bind it to port "0" so the system picks a free local port, add a UDP
    // port that listens on another free port and answers to that device, then connect the device
    // to it. devices[0] therefore talks to the first port added and devices[1] to the second. A
    // failed ASSERT here ends the setup.
    void SetUp() override {
        WindowFixture::SetUp();
        page = form->TermPage;
        for (TUdpSocket& device : devices) {
            ASSERT_TRUE(device.Bind("127.0.0.1", "0"));
            TUDPPort& port = ProgramPorts().AddPort<TUDPPort>();
            port.SetPort(FreePort());
            port.SetClientIp("127.0.0.1");
            port.SetClientPort(std::to_string(device.LocalPort()));
            ASSERT_TRUE(device.Connect("127.0.0.1", port.Port()));
        }
    }
    // Disconnects the terminal before the ports it used are removed, then lets the fixture close
    // the window.
    void TearDown() override {
        Terminal->Disconnect();
        ProgramPorts().RemoveAll();
        WindowFixture::TearDown();
    }
    // Binds a throwaway socket to port "0" and reads back the number the system chose. The socket
    // closes when probe leaves scope, so the number is free to hand to a UDP port. The bind result
    // is not checked.
    static std::string FreePort() {
        TUdpSocket probe;
        probe.Bind("127.0.0.1", "0");
        return std::to_string(probe.LocalPort());
    }
    // The terminal page is selected and its Active box checked before the run page connects.
    void Start() {
        SelectPage(piTerminal);
        page->ActiveBox->setChecked(true);
        form->RunPage->ButtonConnectClick();
        ASSERT_TRUE(Terminal->Connected());
    }

    TTermPage* page = nullptr;
    // Index i pairs with the i-th UDP port added in SetUp.
    TUdpSocket devices[2];
};

// The first port is listed as "1: UDP…" and is the one monitored. A '|' cell follows each
// datagram. The grid's second column holds "x" only for the command whose address has an
// instrument. In "#1F1;a\tb", the tab is cell 6 (#,1,F,1,;,a,\t).
TEST_F(TerminalUdpConcurrency, ShowsEveryByteAndTheCommandsFoundInThem) {
    // An instrument reads #1, so a command on #1 reaches it.
    new TTestInstrument(TSheet::Current(), "#1");
    Start();
    ASSERT_EQ(page->ComboPortChoice->count(), 2);
    EXPECT_TRUE(page->ComboPortChoice->itemText(0).startsWith(QStringLiteral("1: UDP")));
    ASSERT_TRUE(devices[0].Send("#1F1;a\tb"));
    ASSERT_TRUE(devices[0].Send("#2F2;"));
    ASSERT_TRUE(devices[1].Send("#1F9;")); // another port: not monitored
    ASSERT_TRUE(WaitFor([&] { return page->CommandList->rowCount() == 2; }));
    // Gives the datagram sent to the other port time to arrive, so its absence shows it was not
    // displayed rather than not yet received.
    Process(50);
    EXPECT_EQ(CellsOf(page->Lines), "#1F1;a\tb|#2F2;|");
    EXPECT_EQ(RowsOf(page->CommandList), (QStringList{"1 | '#1F1;'/x", "2 | '#2F2;'/"}));
    // The tab shows as its control picture.
    EXPECT_TRUE(page->Lines.Cell(6).Control);
    EXPECT_EQ(page->Lines.Cell(6).Picture, 0x2409);
    EXPECT_EQ(page->StatusFrame->Fill(), TConsolePage::kLampConnected);
}

TEST_F(TerminalUdpConcurrency, ChoosingAnotherPortClearsBothViews) {
    Start();
    ASSERT_TRUE(devices[0].Send("#1F1;"));
    ASSERT_TRUE(WaitFor([&] { return page->CommandList->rowCount() == 1; }));
    // Both views are checked right after the switch without processing events, so the clearing
    // happens during the index change itself. From then on, only the second port's bytes appear.
    page->ComboPortChoice->setCurrentIndex(1);
    EXPECT_EQ(page->Lines.CellCount(), 0);
    EXPECT_EQ(page->CommandList->rowCount(), 0);
    ASSERT_TRUE(devices[0].Send("#1F2;"));
    ASSERT_TRUE(devices[1].Send("#3F3;"));
    ASSERT_TRUE(WaitFor([&] { return page->CommandList->rowCount() == 1; }));
    Process(50);
    EXPECT_EQ(CellsOf(page->Lines), "#3F3;|");
    EXPECT_EQ(RowsOf(page->CommandList), QStringList{"1 | '#3F3;'/"});
}

// With Active unchecked, the lamp is off, and a connected port still fills no cells. Checking
// Active while connected lights the lamp as connected. Disconnecting leaves it at kLampOn, not
// off, because Active is still checked.
TEST_F(TerminalUdpConcurrency, InactiveMonitorsNothingAndTheLampFollows) {
    SelectPage(piTerminal);
    EXPECT_EQ(page->StatusFrame->Fill(), TConsolePage::kLampOff);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(devices[0].Send("#1F1;"));
    Process(100);
    EXPECT_EQ(page->Lines.CellCount(), 0);
    page->ActiveBox->setChecked(true);
    EXPECT_EQ(page->StatusFrame->Fill(), TConsolePage::kLampConnected);
    form->RunPage->ButtonDisconnectClick();
    EXPECT_EQ(page->StatusFrame->Fill(), TConsolePage::kLampOn);
    page->ButtonClear->clicked();
    EXPECT_EQ(page->Lines.CellCount(), 0);
}

TEST_F(TerminalUdpConcurrency, CellsShowTheirCodeAboveAndControlPicturesOnGrey) {
    Start();
    // "A" plus the tab plus the closing '|' cell makes the 3 cells waited for.
    ASSERT_TRUE(devices[0].Send("A\t"));
    ASSERT_TRUE(WaitFor([&] { return page->Lines.CellCount() == 3; }));
    Process(20);
    const QString file = SaveScreenshot(page->TermBox, QStringLiteral("terminal_cells"));
    const QImage img(file);
    ASSERT_FALSE(img.isNull());
    // Pixel spots: the top band of the second cell, the inside of the tab's control cell, a white
    // spot in the plain first cell, and the rule on the bottom row of the line.
    const int cell = TTermLines::CellWidth;
    // The grey band above, the grey control cell of the tab, a white plain cell.
    EXPECT_EQ(TColorOf(img.pixelColor(cell + 1, 1)), TTermBox::kBandColor);
    EXPECT_EQ(TColorOf(img.pixelColor(cell + 12, 11)), TTermBox::kControlColor);
    EXPECT_EQ(TColorOf(img.pixelColor(1, 13)), 0xFFFFFFu);
    EXPECT_EQ(TColorOf(img.pixelColor(5, TTermLines::LineHeight - 1)), TTermBox::kRuleColor);
    // Dark strokes of "41" and "A" in the first cell.
    int dark = 0;
    // Counts dark pixels in the first cell above the rule. More than 8 means the code and the
    // glyph were actually drawn.
    for (int x = 0; x < cell; ++x)
        for (int y = 0; y < TTermLines::LineHeight - 1; ++y)
            dark += img.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 8);
}

} // namespace
