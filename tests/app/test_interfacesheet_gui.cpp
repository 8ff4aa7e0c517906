// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "app/uHubGui.h"
#include "app/uInterfaceSheet.h"
#include "app/uPairTable.h"
#include "app/uPortBox.h"
#include "app/uRibbonButton.h"
#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"
#include "project/uFileLoader.h"

using namespace quandor_test;

namespace {
// Expected colours, compared with TColorOf output at kBoxBackground: kBoxColor for a box that is
// not selected, kSelectedColor for the selected one.
constexpr std::uint32_t kBoxColor = 0xDEDEDE;
constexpr std::uint32_t kSelectedColor = 0xE1DEC4;
// Expected colours of a box's status strip at StripPoint after a connection test. The tests expect
// kGreen for a port that opened and kRed for the serial port whose device does not exist.
constexpr std::uint32_t kGreen = 0x008000;
constexpr std::uint32_t kRed = 0x0000FF;

// A UDP port number on 127.0.0.1 that nobody uses right now.
std::string FreeUdpPort() {
    // Binding to port "0" lets the operating system pick an unused port, and LocalPort reads back
    // the number it chose. The test then uses that number for a port under test.
    TUdpSocket probe;
    probe.Bind("127.0.0.1", "0");
    return std::to_string(probe.LocalPort());
}

// Types text key by key, as a user does: the widget's key handling and filters see it.
// The colour a box shows at a point, as drawn with its children.
std::uint32_t BoxPixel(TPortBox* box, QPoint p) {
    // grab renders the box together with its child widgets. A label painted over p therefore
    // decides the colour, which is why the tests sample kBoxBackground.
    return TColorOf(box->grab().toImage().pixelColor(p));
}

// The middle of the status strip at the box's right edge.
QPoint StripPoint(TPortBox* box) {
    // Three pixels in from the right edge at half the height. For a 300×55 box this is (297, 27).
    return {box->width() - 3, box->height() / 2};
}

// A place on the box that no label covers.
constexpr QPoint kBoxBackground(30, 46);
} // namespace

// Fixture that opens the interface page and feeds it a device list the test controls through the
// devices member.
class InterfacePage : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // qobject_cast yields null if the sheet is not a TInterfaceSheet, and the assertion then
        // ends SetUp before any test body runs.
        page = qobject_cast<TInterfaceSheet*>(form->InterfacePage->Sheet());
        ASSERT_NE(page, nullptr);
        // The lambda returns devices by value, so each refresh sees whatever the test has put into
        // the vector by then.
        page->DeviceSource = [this] { return devices; };
        SelectPage(piInterface);
        // Makes the form the active window, so that focus changes and key events reach its
        // widgets.
        QApplication::setActiveWindow(form.get());
    }

    // The new port is taken as the last entry of ProgramPorts. The cast relies on the clicked
    // button having appended a port of that kind.
    TComPort& AddSerial() {
        Click(form->InterfacePage->ButtonSerial);
        Process();
        return static_cast<TComPort&>(ProgramPorts().Port(ProgramPorts().Count() - 1));
    }
    TUDPPort& AddUdp() {
        Click(form->InterfacePage->ButtonUDP);
        Process();
        return static_cast<TUDPPort&>(ProgramPorts().Port(ProgramPorts().Count() - 1));
    }
    TPortBox* Box(const TQDPort& port) { return page->BoxOf(port); }
    // Clicks at kBoxBackground so the click lands on the box itself and not on one of its labels.
    void Select(const TQDPort& port) {
        Click(Box(port), Qt::LeftButton, kBoxBackground);
        Process();
    }
    // Focus into the edit, type, and leave it for another control.
    void TypeAndLeave(QLineEdit* edit, const QString& text) {
        // The edit must really hold focus, because its focus-in and focus-out handling is part of
        // what the tests check.
        edit->setFocus(Qt::MouseFocusReason);
        Process();
        ASSERT_TRUE(edit->hasFocus());
        // Select all, then Backspace, clears the old text through the key path, so the edit's key
        // handling and validator see the deletion too.
        edit->selectAll();
        Key(edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        Type(edit, text);
        // Moving focus to the page makes the edit lose focus. The tests expect the typed value to
        // be stored on the port at that point.
        page->setFocus(Qt::MouseFocusReason);
        Process();
    }
    void TypeAndReturn(QComboBox* combo, const QString& text) {
        combo->lineEdit()->setFocus(Qt::MouseFocusReason);
        combo->lineEdit()->selectAll();
        Key(combo->lineEdit(), Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        Type(combo->lineEdit(), text);
        // Return commits the typed combo text to the port.
        Key(combo->lineEdit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        Process();
    }
    void Connect() {
        // Calls the run page's connect handler directly instead of clicking its button.
        form->RunPage->ButtonConnectClick();
        Process();
    }
    // A UDP port reading format from device, selected and connected.
    TUDPPort& ConnectedUdpFrom(TUdpSocket& device, TInputFormat format) {
        // The device socket is bound first, because its port number is only known after binding
        // and is needed as the UDP port's client port. The device then connects to the UDP port's
        // own port so that device.Send reaches it.
        TUDPPort& udp = AddUdp();
        EXPECT_TRUE(device.Bind("127.0.0.1", "0"));
        udp.SetPort(FreeUdpPort());
        udp.SetClientIp("127.0.0.1");
        udp.SetClientPort(std::to_string(device.LocalPort()));
        udp.SetInputFormatNumber(int(format));
        EXPECT_TRUE(device.Connect("127.0.0.1", udp.Port()));
        Select(udp);
        Connect();
        return udp;
    }

    // Set in SetUp and never null once SetUp has passed its assertion.
    TInterfaceSheet* page = nullptr;
    // Returned by DeviceSource. An empty vector makes the device list show its placeholder item.
    std::vector<std::string> devices;
};

// Starts the way the program does, with the start-up serial port.
class InterfaceStartup : public WindowFixture {
protected:
    void SetUp() override {
        // A function-local static is initialised once per process, so InitResources runs only in
        // the first SetUp of any InterfaceStartup test.
        static const bool resources = (InitResources(), true);
        (void)resources;
        form = std::make_unique<TMainForm>();
        // Clears ports left over before MainInit runs, so the single box expected below is the
        // start-up port that MainInit creates.
        ProgramPorts().RemoveAll();
        MainInit(*form);
        form->show();
        Process();
    }
};

TEST_F(InterfaceStartup, ShowsTheStartupPortAndTheTenDeviceNames) {
    auto* page = qobject_cast<TInterfaceSheet*>(form->InterfacePage->Sheet());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Boxes().size(), 1u);
    EXPECT_EQ(page->Boxes()[0]->Title->text(), QStringLiteral("Serielle Schnittstelle"));
    // The start-up serial port's settings line: port name, then baud rate, each followed by " |".
    EXPECT_EQ(page->Boxes()[0]->SettingsLine->text(), QStringLiteral("COM5 | 115200 |"));
    EXPECT_TRUE(page->Boxes()[0]->FilterLine->text().isEmpty());

    // These names come from the serial port combo's fixed items. This fixture sets no
    // DeviceSource.
    const QStringList expected = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3",
                                  "/dev/ttyUSB4", "/dev/ttyS0",   "/dev/ttyS1",   "/dev/ttyS2",
                                  "/dev/ttyS3",   "/dev/ttyS4"};
    QStringList names;
    for (int i = 0; i < page->FieldAs<QComboBox>(TPortKind::Serial, "port")->count(); ++i)
        names << page->FieldAs<QComboBox>(TPortKind::Serial, "port")->itemText(i);
    EXPECT_EQ(names, expected);

    // A new project drops the port, and its box with it.
    ProgramPorts().RemoveAll();
    Process();
    EXPECT_TRUE(page->Boxes().empty());
    EXPECT_TRUE(page->findChildren<TPortBox*>().isEmpty());
}

// ---------------------------------------------------------------- the list

TEST_F(InterfacePage, AddingAndDeletingRestacksTheBoxes) {
    // An empty list area is one pixel tall.
    EXPECT_EQ(page->PortListArea->height(), 1);
    TComPort& first = AddSerial();
    TUDPPort& second = AddUdp();
    TComPort& third = AddSerial();
    ASSERT_EQ(page->Boxes().size(), 3u);
    // Boxes are 55 pixels tall and stacked 56 pixels apart from y = 1. The i-th box sits at 1 +
    // 56·i (1, 57, 113), and the area is 1 + 56·n tall: 169 for three boxes, 113 for two.
    EXPECT_EQ(Box(first)->geometry(), QRect(0, 1, page->ScrollBoxPorts->viewport()->width(), 55));
    EXPECT_EQ(Box(second)->y(), 57);
    EXPECT_EQ(Box(third)->y(), 113);
    EXPECT_EQ(page->PortListArea->height(), 169);
    // UDP boxes report kind number 2.
    EXPECT_EQ(Box(second)->KindNumber(), 2);
    EXPECT_EQ(Box(second)->Title->text(), QStringLiteral("IP/UDP Socket"));
    EXPECT_EQ(Box(second)->SettingsLine->text(),
              QStringLiteral("127.0.0.1 /15005 | 127.0.0.2 /15005 |"));

    // Nothing selected: the button deletes nothing.
    Click(form->InterfacePage->ButtonRemove);
    EXPECT_EQ(ProgramPorts().Count(), 3);

    // The middle one by the button.
    Select(second);
    Click(form->InterfacePage->ButtonRemove);
    Process();
    ASSERT_EQ(ProgramPorts().Count(), 2);
    // The remaining port references stay valid after a removal: the third port is the same object,
    // now at index 1.
    EXPECT_EQ(&ProgramPorts().Port(1), &third);
    // Removing the selected port clears the selection and hides the settings panel.
    EXPECT_EQ(page->SelectedBox(), nullptr);
    EXPECT_FALSE(page->PanelSettings->isVisible());
    EXPECT_EQ(Box(third)->y(), 57);
    EXPECT_EQ(page->PortListArea->height(), 113);

    // The first by the Delete key on its box.
    Select(first);
    // The Delete key on a selected box removes its port, the same as the remove button.
    Key(Box(first), Qt::Key_Delete);
    Process();
    ASSERT_EQ(ProgramPorts().Count(), 1);
    EXPECT_EQ(Box(third)->y(), 1);

    Select(third);
    Click(form->InterfacePage->ButtonRemove);
    Process();
    EXPECT_EQ(ProgramPorts().Count(), 0);
    EXPECT_TRUE(page->Boxes().empty());
    EXPECT_TRUE(page->findChildren<TPortBox*>().isEmpty());
    EXPECT_EQ(page->PortListArea->height(), 1);
}

TEST_F(InterfacePage, SelectingShowsTheKindsPageAndColoursTheBox) {
    TComPort& serial = AddSerial();
    TUDPPort& udp = AddUdp();
    EXPECT_FALSE(page->PanelSettings->isVisible());

    Select(udp);
    EXPECT_EQ(page->SelectedBox(), Box(udp));
    EXPECT_TRUE(page->PanelSettings->isVisible());
    // Notebook page 1 holds the UDP fields and page 0 the serial fields. The device panel shows
    // only while a serial port is selected.
    EXPECT_EQ(page->Notebook->currentIndex(), 1);
    EXPECT_FALSE(page->PanelDevices->isVisible());
    EXPECT_EQ(BoxPixel(Box(udp), kBoxBackground), kSelectedColor);
    EXPECT_EQ(BoxPixel(Box(serial), kBoxBackground), kBoxColor);

    Select(serial);
    EXPECT_EQ(page->Notebook->currentIndex(), 0);
    EXPECT_TRUE(page->PanelDevices->isVisible());
    // A new serial port starts as COM5, 115200 baud, 8 data bits, no parity ("Keine") and 1 stop
    // bit.
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "port")->currentText(),
              QStringLiteral("COM5"));
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "baudrate")->currentText(),
              QStringLiteral("115200"));
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "databit")->currentText(),
              QStringLiteral("8"));
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "parity")->currentText(),
              QStringLiteral("Keine"));
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "stopbit")->currentText(),
              QStringLiteral("1"));
    EXPECT_EQ(BoxPixel(Box(udp), kBoxBackground), kBoxColor);
    EXPECT_EQ(BoxPixel(Box(serial), kBoxBackground), kSelectedColor);

    // The empty background below the boxes deselects.
    Click(page->ScrollBoxPorts->viewport(), Qt::LeftButton, QPoint(100, 300));
    Process();
    EXPECT_EQ(page->SelectedBox(), nullptr);
    EXPECT_FALSE(page->PanelSettings->isVisible());
    EXPECT_EQ(BoxPixel(Box(serial), kBoxBackground), kBoxColor);
}

// ---------------------------------------------------------------- settings

struct RangeCase {
    // True to edit the upper filter bound, false for the lower one.
    bool upper;
    // Text typed key by key into the bound's edit.
    const char* typed;
    // Value the port should hold after the edit loses focus.
    int stored;
};

// GoogleTest calls PrintTo to show a parameter in test names and failure messages.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << (c.upper ? "upper" : "lower") << " \"" << c.typed << '"';
}

class RangeEdits : public InterfacePage, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeEdits, TypedBoundIsClampedAndStored) {
    const RangeCase c = GetParam();
    TComPort& port = AddSerial();
    Select(port);
    // Turns the filter on so the range edits are shown.
    page->CheckFilter->click();
    QLineEdit* edit = c.upper ? page->EditFilterHigh : page->EditFilterLow;
    TypeAndLeave(edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(c.upper ? port.FilterHigh() : port.FilterLow(), c.stored);
    // Once committed, the edit shows the stored number with a '#' prefix.
    EXPECT_EQ(edit->text(), QStringLiteral("#%1").arg(c.stored));
    // The bound not being edited keeps its default: 50 for the lower and 999 for the upper. For
    // example, upper "1500" gives "50 - 999".
    const int low = c.upper ? 50 : c.stored, high = c.upper ? c.stored : 999;
    EXPECT_EQ(Box(port)->FilterLine->text(), QStringLiteral("%1 - %2").arg(low).arg(high));
}

// Each case's value is clamped to 1..999. A lower "0" becomes 1 and an empty lower becomes 1;
// "0120" stores 120; "99999999" becomes 999. In "-7x#" only the 7 is accepted.
INSTANTIATE_TEST_SUITE_P(Bounds, RangeEdits,
                         ::testing::Values(RangeCase{false, "0", 1}, RangeCase{true, "1500", 999},
                                           RangeCase{false, "", 1}, RangeCase{true, "0120", 120},
                                           // Letters and signs cannot be typed.
                                           RangeCase{false, "-7x#", 7},
                                           RangeCase{true, "99999999", 999}));

// While the edit has focus it shows the bare number. Return stores it and puts the '#' back.
TEST_F(InterfacePage, RangeEditShowsTheNumberAloneWhileEditing) {
    TUDPPort& port = AddUdp();
    Select(port);
    page->CheckFilter->click();
    EXPECT_EQ(page->EditFilterLow->text(), QStringLiteral("#50"));
    page->EditFilterLow->setFocus(Qt::MouseFocusReason);
    Process();
    EXPECT_EQ(page->EditFilterLow->text(), QStringLiteral("50"));
    Key(page->EditFilterLow, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(page->EditFilterLow->text(), QStringLiteral("#50"));
    EXPECT_EQ(port.FilterLow(), 50);
}

TEST_F(InterfacePage, FilterCheckBoxSetsThePortAndShowsTheRangeRows) {
    TComPort& port = AddSerial();
    Select(port);
    // The panel grows by the range rows and shrinks back: its height follows its layout.
    const int heightWithout = page->PanelSettings->height();
    EXPECT_FALSE(page->EditFilterLow->isVisible());

    page->CheckFilter->click();
    Process();
    EXPECT_TRUE(port.FilterActive());
    EXPECT_GT(page->PanelSettings->height(), heightWithout);
    EXPECT_TRUE(page->EditFilterLow->isVisible());
    // The bottom edge of the upper-bound edit, in panel coordinates, must not pass the panel's
    // bottom edge.
    EXPECT_LE(page->EditFilterHigh->mapTo(page->PanelSettings, QPoint(0, 0)).y() +
                  page->EditFilterHigh->height(),
              page->PanelSettings->height());
    // The read-only first range row shows 0 to 49, the values below the default lower bound of 50.
    EXPECT_EQ(page->EditRange1Low->text(), QStringLiteral("#0"));
    EXPECT_EQ(page->EditRange1High->text(), QStringLiteral("#49"));
    EXPECT_TRUE(page->EditRange1Low->isReadOnly());
    EXPECT_EQ(Box(port)->FilterLine->text(), QStringLiteral("50 - 999"));

    page->CheckFilter->click();
    Process();
    EXPECT_FALSE(port.FilterActive());
    EXPECT_EQ(page->PanelSettings->height(), heightWithout);
    // With the filter off the box shows no filter line.
    EXPECT_TRUE(Box(port)->FilterLine->text().isEmpty());
}

// One baud-rate text typed into the combo and the rate the port should end up with.
struct BaudCase {
    const char* typed;
    int stored;
};

void PrintTo(const BaudCase& c, std::ostream* os) {
    *os << '"' << c.typed << '"';
}

class BaudEdit : public InterfacePage, public ::testing::WithParamInterface<BaudCase> {};

TEST_P(BaudEdit, OnlyDigitsChangeTheBaudRate) {
    const BaudCase c = GetParam();
    TComPort& port = AddSerial();
    Select(port);
    TypeAndReturn(page->FieldAs<QComboBox>(TPortKind::Serial, "baudrate"),
                  QString::fromLatin1(c.typed));
    EXPECT_EQ(port.BaudRate(), c.stored);
    // The field shows the rate in effect.
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "baudrate")->currentText(),
              QString::number(c.stored));
    // The box's settings line follows the rate in effect.
    EXPECT_EQ(Box(port)->SettingsLine->text(), QStringLiteral("COM5 | %1 |").arg(c.stored));
}

// Only the plain digits "9600" change the rate. "9600x", an empty text, and eleven digits (above
// 2147483647, the largest int) all leave 115200.
INSTANTIATE_TEST_SUITE_P(Texts, BaudEdit,
                         ::testing::Values(BaudCase{"9600", 9600}, BaudCase{"9600x", 115200},
                                           BaudCase{"", 115200}, BaudCase{"99999999999", 115200}));

TEST_F(InterfacePage, SerialChoicesGoToThePort) {
    TComPort& port = AddSerial();
    Select(port);
    // Parity codes in combo index order. Index 2 is 'O', which is checked on reselection below.
    const char codes[] = {'N', 'E', 'O', 'M', 'S'};
    for (int i = 4; i >= 0; --i) {
        page->FieldAs<QComboBox>(TPortKind::Serial, "parity")->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, since Qt emits that only for user
        // choices. The test emits it to stand in for one.
        emit page->FieldAs<QComboBox>(TPortKind::Serial, "parity")->activated(i);
        EXPECT_EQ(port.Parity(), codes[i]) << i;
    }
    page->FieldAs<QComboBox>(TPortKind::Serial, "databit")->setCurrentIndex(0);
    emit page->FieldAs<QComboBox>(TPortKind::Serial, "databit")->activated(0);
    page->FieldAs<QComboBox>(TPortKind::Serial, "stopbit")->setCurrentIndex(1);
    emit page->FieldAs<QComboBox>(TPortKind::Serial, "stopbit")->activated(1);
    // Index 0 of the data-bit combo means 7, and index 1 of the stop-bit combo means 2.
    EXPECT_EQ(port.DataBits(), 7);
    EXPECT_EQ(port.StopBits(), 2);

    // And back from the port when it is selected again.
    port.SetParity('O');
    Select(port);
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "parity")->currentIndex(), 2);
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "databit")->currentIndex(), 0);
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "stopbit")->currentIndex(), 1);
}

TEST_F(InterfacePage, TypedNamesAndAddressesShowAsPlainText) {
    TComPort& serial = AddSerial();
    TUDPPort& udp = AddUdp();
    Select(serial);
    TypeAndReturn(page->FieldAs<QComboBox>(TPortKind::Serial, "port"), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(serial.PortName(), "<b>x</b>");
    EXPECT_EQ(Box(serial)->SettingsLine->text(), QStringLiteral("<b>x</b> | 115200 |"));
    // PlainText makes the label show the tags literally instead of rendering them.
    EXPECT_EQ(Box(serial)->SettingsLine->textFormat(), Qt::PlainText);

    Select(udp);
    // setText bypasses typing. The Return key below is what commits the address to the port.
    page->FieldAs<QLineEdit>(TPortKind::Udp, "clientIp")->setText(QStringLiteral("<i>peer</i>"));
    Key(page->FieldAs<QLineEdit>(TPortKind::Udp, "clientIp"), Qt::Key_Return, Qt::NoModifier,
        QStringLiteral("\r"));
    EXPECT_EQ(udp.ClientIp(), "<i>peer</i>");
    EXPECT_EQ(Box(udp)->SettingsLine->text(),
              QStringLiteral("127.0.0.1 /15005 | <i>peer</i> /15005 |"));
    EXPECT_EQ(Box(udp)->SettingsLine->textFormat(), Qt::PlainText);
}

TEST_F(InterfacePage, AnEditStillOpenBelongsToThePortSelectedBefore) {
    TComPort& first = AddSerial();
    TComPort& second = AddSerial();
    Select(first);
    page->CheckFilter->click();
    page->EditFilterLow->setFocus(Qt::MouseFocusReason);
    Process();
    // Focus has stripped the '#', so the edit holds "50", and typing "7" at the end gives "507".
    Type(page->EditFilterLow, QStringLiteral("7"));
    Select(second);
    // Selecting another box first commits the open edit to the port it was opened for. The newly
    // selected port keeps its default of 50.
    EXPECT_EQ(first.FilterLow(), 507);
    EXPECT_EQ(second.FilterLow(), 50);
    EXPECT_EQ(page->SelectedBox(), Box(second));
}

// ---------------------------------------------------------------- connection

TEST_F(InterfacePage, NothingChangesTheListWhileConnected) {
    TUDPPort& udp = AddUdp();
    const std::string free = FreeUdpPort();
    // The same number for the port and its client, so the port sends to itself and connecting can
    // succeed.
    udp.SetPort(free);
    udp.SetClientPort(free);
    Select(udp);
    Connect();
    ASSERT_TRUE(Terminal->Connected());

    // While connected, the add and remove buttons and the Delete key leave the list unchanged.
    Click(form->InterfacePage->ButtonSerial);
    Click(form->InterfacePage->ButtonUDP);
    EXPECT_EQ(ProgramPorts().Count(), 1);
    Click(form->InterfacePage->ButtonRemove);
    Key(Box(udp), Qt::Key_Delete);
    Process();
    ASSERT_EQ(ProgramPorts().Count(), 1);
    // No reselection, not even of nothing.
    Click(page->ScrollBoxPorts->viewport(), Qt::LeftButton, QPoint(100, 300));
    // A click on the empty background also keeps the selection while connected.
    EXPECT_EQ(page->SelectedBox(), Box(udp));

    form->RunPage->ButtonDisconnectClick();
    // After disconnecting, the same click clears the selection again.
    Click(page->ScrollBoxPorts->viewport(), Qt::LeftButton, QPoint(100, 300));
    EXPECT_EQ(page->SelectedBox(), nullptr);
}

// Names a device introduces while connected appear in the table as the page refreshes; a
// cell being edited is not overwritten, and the table follows once the edit is done.
TEST_F(InterfacePage, LearnedNamesFollowInTheTableButNotIntoAnOpenEdit) {
    // The test's own socket plays the device that sends data to the port.
    TUdpSocket device;
    TUDPPort& udp = ConnectedUdpFrom(device, TInputFormat::NameValue);
    ASSERT_TRUE(Terminal->Connected());
    QTableWidget* table = page->TableNames->Table;
    auto cell = [&](int row, int column) {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString();
    };

    // In the name-value format, "temp:21.5,hum:40" teaches two names. The table numbers them #1
    // and #2 in the order they arrived.
    ASSERT_TRUE(device.Send("temp:21.5,hum:40"));
    ASSERT_TRUE(WaitFor([&] { return table->rowCount() == 2; }));
    EXPECT_EQ(cell(0, 0), "temp");
    EXPECT_EQ(cell(0, 1), "#1");
    EXPECT_EQ(cell(1, 0), "hum");
    EXPECT_EQ(cell(1, 1), "#2");

    table->setFocus(Qt::MouseFocusReason);
    table->setCurrentCell(1, 1);
    table->editItem(table->item(1, 1));
    Process();
    ASSERT_TRUE(page->TableNames->Editing());
    ASSERT_TRUE(device.Send("wind:3"));
    // Waits until the port itself has learned the third name, then lets the page's periodic
    // refresh run twice while the editor is still open.
    ASSERT_TRUE(WaitFor([&] { return udp.Input().Names().Entries().size() == 3; }));
    Process(2 * THubGui::kRefreshMs);
    EXPECT_EQ(table->rowCount(), 2) << "a refresh took the open edit away";

    // The open cell editor holds focus, so it is the widget the keys go to.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    Type(editor, QStringLiteral("#9"));
    Key(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Process();
    // Committing the edit gives the name "hum" the number 9 on the port.
    EXPECT_EQ(udp.Input().Names().Find("hum"), 9);
    // Once the edit is closed, the refresh brings in the third name, "wind".
    ASSERT_TRUE(WaitFor([&] { return table->rowCount() == 3; }));
    EXPECT_EQ(cell(1, 1), "#9");
    EXPECT_EQ(cell(2, 0), "wind");
    form->RunPage->ButtonDisconnectClick();
}

// What a port could not read is counted on its box while connected, and the box tells the
// form "Erkennen" settled on.
TEST_F(InterfacePage, TheBoxCountsDroppedInputAndShowsTheDetectedForm) {
    TUdpSocket device;
    TUDPPort& udp = ConnectedUdpFrom(device, TInputFormat::Detect);
    ASSERT_TRUE(Terminal->Connected());
    TPortBox* box = Box(udp);
    EXPECT_FALSE(box->DroppedLine->isVisible());
    // The first datagram is well-formed JSON and settles the detected format. The deeply nested
    // one and the cut-off one are the two the box must count as dropped.
    ASSERT_TRUE(device.Send("{\"t\":1}"));
    ASSERT_TRUE(device.Send(std::string(100, '[') + std::string(100, ']')));
    ASSERT_TRUE(device.Send("{\"t\":"));
    ASSERT_TRUE(WaitFor([&] { return box->DroppedLine->isVisible(); }));
    ASSERT_TRUE(WaitFor([&] { return box->DroppedLine->text().endsWith(": 2"); }))
        << box->DroppedLine->text().toStdString();
    const QString settings = box->SettingsLine->text();
    // The settings line ends with the form that detection settled on.
    EXPECT_TRUE(settings.endsWith(QStringLiteral("| erkannt: JSON"))) << settings.toStdString();
    form->RunPage->ButtonDisconnectClick();
}

TEST_F(InterfacePage, ConnectingWithNoPortsSucceedsAndAddsNothing) {
    // Connecting with an empty port list still reports connected.
    Connect();
    ASSERT_TRUE(Terminal->Connected());
    // The add button does nothing while connected.
    Click(form->InterfacePage->ButtonSerial);
    Process();
    EXPECT_EQ(ProgramPorts().Count(), 0);
    EXPECT_TRUE(page->Boxes().empty());
}

TEST_F(InterfacePage, ConnectionTestLeavesEachBoxItsStrip) {
    TComPort& serial = AddSerial();
    // A device path that does not exist, so the test run cannot open the serial port.
    serial.SetPortName("/dev/quandor-no-such-device");
    TUDPPort& udp = AddUdp();
    const std::string free = FreeUdpPort();
    udp.SetPort(free);
    udp.SetClientPort(free);
    EXPECT_FALSE(Box(serial)->Indicator->isVisible());

    Click(form->InterfacePage->ButtonTest);
    Process();
    // The test opens nothing that stays open: both ports are closed again afterwards.
    EXPECT_FALSE(serial.IsConnected());
    EXPECT_FALSE(udp.IsConnected());
    SaveScreenshot(form.get(), QStringLiteral("interface_test_strips"));
    EXPECT_EQ(BoxPixel(Box(serial), StripPoint(Box(serial))), kRed);
    EXPECT_EQ(BoxPixel(Box(udp), StripPoint(Box(udp))), kGreen);
    // The strip colours only the box's right edge. The background keeps the unselected colour.
    EXPECT_EQ(BoxPixel(Box(udp), kBoxBackground), kBoxColor);

    // A changed setting hides the old result.
    Select(udp);
    // Changing a setting of one port hides only that port's strip. The other box keeps its result.
    page->FieldAs<QLineEdit>(TPortKind::Udp, "clientPort")->setText(QStringLiteral("15006"));
    Key(page->FieldAs<QLineEdit>(TPortKind::Udp, "clientPort"), Qt::Key_Return, Qt::NoModifier,
        QStringLiteral("\r"));
    EXPECT_FALSE(Box(udp)->Indicator->isVisible());
    EXPECT_TRUE(Box(serial)->Indicator->isVisible());
    // Leaving the page hides the rest.
    SelectPage(piRun);
    EXPECT_FALSE(Box(serial)->Indicator->isVisible());
}

TEST_F(InterfacePage, FailedConnectShowsThePageWithTheStrips) {
    TComPort& serial = AddSerial();
    serial.SetPortName("/dev/quandor-no-such-device");
    TUDPPort& udp = AddUdp();
    const std::string free = FreeUdpPort();
    udp.SetPort(free);
    udp.SetClientPort(free);
    // Connecting from the run page; a failed connect switches back to the interface page with the
    // strips shown.
    SelectPage(piRun);
    Connect();
    EXPECT_FALSE(Terminal->Connected());
    EXPECT_EQ(form->TabBar->ActiveIndex(), piInterface);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(BoxPixel(Box(serial), StripPoint(Box(serial))), kRed);
    EXPECT_EQ(BoxPixel(Box(udp), StripPoint(Box(udp))), kGreen);
}

// ---------------------------------------------------------------- outside changes

TEST_F(InterfacePage, PortReadFromProjectShowsItsSettings) {
    // The project text creates one UDP port. Its filterBounds values give a lower bound of 100 and
    // an upper bound of 200.
    TFileLoad::LoadText("QDUDPPORT\n"
                        "ip \"10.1.2.3\"\n"
                        "port \"4000\"\n"
                        "clientIp \"10.1.2.4\"\n"
                        "clientPort \"4001\"\n"
                        "filterActive true\n"
                        "filterBounds x=100 y=200\n");
    Process();
    ASSERT_EQ(page->Boxes().size(), 1u);
    TPortBox* box = page->Boxes()[0];
    EXPECT_EQ(box->KindNumber(), 2);
    EXPECT_EQ(box->SettingsLine->text(), QStringLiteral("10.1.2.3 /4000 | 10.1.2.4 /4001 |"));
    EXPECT_EQ(box->FilterLine->text(), QStringLiteral("100 - 200"));

    // The selected port's page follows a change made elsewhere.
    Click(box, Qt::LeftButton, kBoxBackground);
    auto& udp = static_cast<TUDPPort&>(box->Port());
    // Setters called on the port, outside the page, update the selected port's fields and its box
    // without any page input.
    udp.SetClientIp("10.9.9.9");
    udp.SetFilterHigh(300);
    EXPECT_EQ(page->FieldAs<QLineEdit>(TPortKind::Udp, "clientIp")->text(),
              QStringLiteral("10.9.9.9"));
    EXPECT_EQ(page->EditFilterHigh->text(), QStringLiteral("#300"));
    EXPECT_EQ(box->FilterLine->text(), QStringLiteral("100 - 300"));
}

// ---------------------------------------------------------------- devices, language

TEST_F(InterfacePage, DeviceListShowsAtMostAHundredNames) {
    devices.clear();
    // With no devices the list shows a single placeholder entry.
    Click(page->ButtonRefresh);
    ASSERT_EQ(page->ListDevices->count(), 1);
    EXPECT_EQ(page->ListDevices->item(0)->text(), QStringLiteral("Keine Schnittstellen verfügbar"));

    // 150 names are offered, but the list keeps only the first 100, in the order given, so index
    // 99 is ttyUSB99.
    for (int i = 0; i < 150; ++i)
        devices.push_back("/dev/ttyUSB" + std::to_string(i));
    page->ButtonRefresh->click();
    ASSERT_EQ(page->ListDevices->count(), 100);
    EXPECT_EQ(page->ListDevices->item(99)->text(), QStringLiteral("/dev/ttyUSB99"));

    // Opening the page lists them anew.
    devices = {"/dev/ttyACM0"};
    // Leaving the page and opening it again asks DeviceSource anew and replaces the list.
    SelectPage(piEdit);
    SelectPage(piInterface);
    ASSERT_EQ(page->ListDevices->count(), 1);

    // A double click takes the name for the selected serial port.
    TComPort& port = AddSerial();
    Select(port);
    // The signal is emitted directly, standing in for a double click. The name goes to the
    // selected serial port.
    emit page->ListDevices->itemDoubleClicked(page->ListDevices->item(0));
    EXPECT_EQ(port.PortName(), "/dev/ttyACM0");
}

TEST_F(InterfacePage, LanguageUpdateRetitlesBoxesAndParityChoices) {
    TComPort& serial = AddSerial();
    TUDPPort& udp = AddUdp();
    serial.SetParity('M');
    Select(serial);
    // The caption globals are saved, replaced only for the UpdateCaptions call, and then restored.
    // The widgets keep the text they received, and later tests see the original strings.
    const QString savedSerial = uinterfacesheet::spbseriell;
    const QString savedUdp = uinterfacesheet::spbudp;
    const QString savedMark = uinterfacesheet::sintfparmark;
    uinterfacesheet::spbseriell = QStringLiteral("Serial interface");
    uinterfacesheet::spbudp = QStringLiteral("UDP socket");
    uinterfacesheet::sintfparmark = QStringLiteral("Mark");
    page->UpdateCaptions();
    uinterfacesheet::spbseriell = savedSerial;
    uinterfacesheet::spbudp = savedUdp;
    uinterfacesheet::sintfparmark = savedMark;

    EXPECT_EQ(Box(serial)->Title->text(), QStringLiteral("Serial interface"));
    EXPECT_EQ(Box(udp)->Title->text(), QStringLiteral("UDP socket"));
    // The parity combo is rebuilt with the same five choices. Its current choice and the port's
    // parity stay at 'M'.
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "parity")->count(), 5);
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Serial, "parity")->currentText(),
              QStringLiteral("Mark"));
    EXPECT_EQ(serial.Parity(), 'M');
}

TEST_F(InterfacePage, ScreenshotOfThePage) {
    devices = {"/dev/ttyS0", "/dev/ttyUSB0"};
    TComPort& serial = AddSerial();
    serial.SetPortName("/dev/ttyUSB0");
    serial.SetFilterActive(true);
    serial.SetFilterLow(100);
    serial.SetFilterHigh(200);
    TUDPPort& udp = AddUdp();
    AddSerial();
    Select(udp);
    SaveScreenshot(form.get(), QStringLiteral("interface_page_udp"));
    // Leaving the page and coming back before the second screenshot.
    SelectPage(piEdit);
    SelectPage(piInterface);
    Select(serial);
    const QString file = SaveScreenshot(form.get(), QStringLiteral("interface_page"));
    const QImage shot = form->grab().toImage();
    // The screenshot covers the whole form, so the box point is mapped into form coordinates
    // before reading the pixel.
    const QPoint boxCorner = Box(serial)->mapTo(form.get(), kBoxBackground);
    EXPECT_EQ(TColorOf(shot.pixelColor(boxCorner)), kSelectedColor) << file.toStdString();
    EXPECT_TRUE(page->PanelSettings->isVisible());
    // The filter's range rows lie inside the settings panel.
    EXPECT_LE(page->EditFilterHigh->mapTo(page->PanelSettings, QPoint(0, 0)).y() +
                  page->EditFilterHigh->height(),
              page->PanelSettings->height());
    // Settings and devices lie side by side, inside the window.
    EXPECT_LE(page->PanelDevices->mapTo(form.get(), QPoint(page->PanelDevices->width(), 0)).x(),
              form->width());
}
