// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "app/uInterfaceSheet.h"
#include "app/uPortBox.h"
#include "app/uRibbonButton.h"
#include "ports/BrokerSupport.h"
#include "ports/uMQTTPort.h"
#include "ports/uPortKinds.h"
#include "ports/uTCPPort.h"
#include "project/uFileLoader.h"

#include <QHeaderView>

using namespace quandor_test;

namespace {

// The interface page with TCP and MQTT ports added from its ribbon, as a user does.
class NetworkPorts : public WindowFixture {
protected:
    void SetUp() override {
        // The fixture's SetUp runs first, so `form` exists before the interface page's sheet is
        // read from it.
        WindowFixture::SetUp();
        // Every test below works through `page`. The ASSERT stops the test if the interface page's
        // sheet is not a TInterfaceSheet.
        page = qobject_cast<TInterfaceSheet*>(form->InterfacePage->Sheet());
        ASSERT_NE(page, nullptr);
        // The device source returns an empty list, so the page is filled without looking at any
        // real devices.
        page->DeviceSource = [] { return std::vector<std::string>{}; };
        SelectPage(piInterface);
        // The window is made active so that the setFocus calls in TypeAndLeave move the focus.
        QApplication::setActiveWindow(form.get());
    }
    // Clicks a ribbon button and returns the port it appended, taken as the last one in
    // ProgramPorts. The static_cast takes it on trust that the button adds a port of kind P, so P
    // must match the button.
    template <class P> P& Add(TRibbonButton* button) {
        Click(button);
        Process();
        return static_cast<P&>(ProgramPorts().Port(ProgramPorts().Count() - 1));
    }
    void Select(const TQDPort& port) {
        // Clicks at a fixed point inside the port's box. The tests treat this click as selecting
        // the port, after which the page shows that port's settings.
        Click(page->BoxOf(port), Qt::LeftButton, QPoint(30, 46));
        Process();
    }
    // Focuses the field, clears it with select-all and Backspace, types the text, then gives the
    // focus to the page so the field is left. The tests read the port's values only after this
    // step.
    void TypeAndLeave(QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::MouseFocusReason);
        Process();
        edit->selectAll();
        // Backspace is sent with "\b" as its text, as a real key press carries.
        Key(edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        Type(edit, text);
        page->setFocus(Qt::MouseFocusReason);
        Process();
    }

    // Set in SetUp and stays null until then.
    TInterfaceSheet* page = nullptr;
};

// A new TCP port shows the notebook tab at index 2, with the device and mapping panels hidden,
// mode at its first item and ip at 127.0.0.1.
TEST_F(NetworkPorts, TcpPageSetsModeAndAddressAndTheBoxShowsThem) {
    auto& tcp = Add<TTCPPort>(form->InterfacePage->ButtonTCP);
    Select(tcp);
    EXPECT_EQ(page->Notebook->currentIndex(), 2);
    EXPECT_FALSE(page->PanelDevices->isVisible());
    EXPECT_FALSE(page->PanelMappings->isVisible());
    EXPECT_EQ(page->FieldAs<QComboBox>(TPortKind::Tcp, "mode")->currentIndex(), 0);
    EXPECT_EQ(page->FieldAs<QLineEdit>(TPortKind::Tcp, "ip")->text(), QStringLiteral("127.0.0.1"));

    // setCurrentIndex does not emit activated, because Qt emits that signal only for user choices.
    // The test emits it by hand so the page reacts as it would to a user.
    page->FieldAs<QComboBox>(TPortKind::Tcp, "mode")->setCurrentIndex(1);
    emit page->FieldAs<QComboBox>(TPortKind::Tcp, "mode")->activated(1);
    TypeAndLeave(page->FieldAs<QLineEdit>(TPortKind::Tcp, "ip"), QStringLiteral("0.0.0.0"));
    TypeAndLeave(page->FieldAs<QLineEdit>(TPortKind::Tcp, "port"), QStringLiteral("2000"));
    // Mode index 1 is read back as Server.
    EXPECT_EQ(tcp.Mode(), TTcpMode::Server);
    EXPECT_EQ(tcp.Ip(), "0.0.0.0");
    EXPECT_EQ(tcp.Port(), "2000");
    EXPECT_EQ(page->BoxOf(tcp)->SettingsLine->text(), QStringLiteral("Server 0.0.0.0 /2000 |"));
}

TEST_F(NetworkPorts, MqttPasswordIsNeverShownOnceEntered) {
    auto& mqtt = Add<TMQTTPort>(form->InterfacePage->ButtonMQTT);
    Select(mqtt);
    // A newly added MQTT port shows the notebook tab at index 3, and its password field starts in
    // Password echo mode.
    EXPECT_EQ(page->Notebook->currentIndex(), 3);
    EXPECT_EQ(page->FieldAs<QLineEdit>(TPortKind::Mqtt, "password")->echoMode(),
              QLineEdit::Password);
    TypeAndLeave(page->FieldAs<QLineEdit>(TPortKind::Mqtt, "password"), QStringLiteral("geheim"));
    // Once the field is left, the port holds the password, yet the field is emptied and only its
    // placeholder tells that a password is set.
    EXPECT_EQ(mqtt.Password(), "geheim");
    EXPECT_TRUE(page->FieldAs<QLineEdit>(TPortKind::Mqtt, "password")->text().isEmpty());
    EXPECT_EQ(page->FieldAs<QLineEdit>(TPortKind::Mqtt, "password")->placeholderText(),
              QStringLiteral("(festgelegt)"));
    // Leaving the empty field again keeps it; only "Passwort speichern" puts it in the file.
    page->FieldAs<QLineEdit>(TPortKind::Mqtt, "password")->setFocus(Qt::MouseFocusReason);
    // The field is entered and left while empty, which must not clear the password the port
    // already has.
    page->setFocus(Qt::MouseFocusReason);
    Process();
    EXPECT_EQ(mqtt.Password(), "geheim");
    // The password is not stored until the savePassword box is clicked; then StoredPassword takes
    // the entered value.
    EXPECT_EQ(mqtt.StoredPassword(), "");
    Click(page->FieldAs<QCheckBox>(TPortKind::Mqtt, "savePassword"));
    Process();
    EXPECT_EQ(mqtt.StoredPassword(), "geheim");
    // Selected again: still not shown.
    Select(mqtt);
    EXPECT_TRUE(page->FieldAs<QLineEdit>(TPortKind::Mqtt, "password")->text().isEmpty());
}

TEST_F(NetworkPorts, MqttSettingsAndTheFilterBelowTheTallerPage) {
    auto& mqtt = Add<TMQTTPort>(form->InterfacePage->ButtonMQTT);
    Select(mqtt);
    TypeAndLeave(page->FieldAs<QLineEdit>(TPortKind::Mqtt, "host"), QStringLiteral("broker.lan"));
    TypeAndLeave(page->FieldAs<QLineEdit>(TPortKind::Mqtt, "keepAlive"),
                 QStringLiteral("2")); // too short: kept
    TypeAndLeave(page->FieldAs<QLineEdit>(TPortKind::Mqtt, "inTopic"), QStringLiteral("halle/in"));
    EXPECT_EQ(mqtt.Host(), "broker.lan");
    // Typing 2 did not change the port: it keeps 60, and the field is set back to show 60.
    EXPECT_EQ(mqtt.KeepAlive(), 60);
    EXPECT_EQ(page->FieldAs<QLineEdit>(TPortKind::Mqtt, "keepAlive")->text(), QStringLiteral("60"));
    EXPECT_EQ(mqtt.InTopic(), "halle/in");
    // The filter sits below the last MQTT row, and higher up for TCP, right below its rows.
    auto placeOf = [this](QWidget* w) { return w->mapTo(page->PanelSettings, QPoint(0, 0)).y(); };
    QLineEdit* outTopic = page->FieldAs<QLineEdit>(TPortKind::Mqtt, "outTopic");
    const int filterY = placeOf(page->CheckFilter);
    // The filter's top lies below the bottom of the outTopic field.
    EXPECT_GT(filterY, placeOf(outTopic) + outTopic->height());
    auto& tcp = Add<TTCPPort>(form->InterfacePage->ButtonTCP);
    Select(tcp);
    QLineEdit* tcpPort = page->FieldAs<QLineEdit>(TPortKind::Tcp, "port");
    // With a TCP port selected, the filter moves up but still sits below the bottom of the TCP
    // port field.
    EXPECT_LT(placeOf(page->CheckFilter), filterY);
    EXPECT_GT(placeOf(page->CheckFilter), placeOf(tcpPort) + tcpPort->height());
}

TEST_F(NetworkPorts, MappingTableEditsTheTopicsOfTheChannels) {
    auto& mqtt = Add<TMQTTPort>(form->InterfacePage->ButtonMQTT);
    Select(mqtt);
    ASSERT_TRUE(page->PanelMappings->isVisible());
    Click(page->ButtonAddMapping);
    Process();
    ASSERT_EQ(page->TableMappings->rowCount(), 1);
    // A row with a topic but no channel adds no mapping.
    page->TableMappings->item(0, 0)->setText(QStringLiteral("lab/+/temp"));
    EXPECT_TRUE(mqtt.Mappings().empty()) << "no channel yet";
    // "#7" is accepted as channel 7, and only then does the row become a mapping.
    page->TableMappings->item(0, 1)->setText(QStringLiteral("#7"));
    EXPECT_EQ(mqtt.Mappings(), (std::vector<TTopicMapping>{{"lab/+/temp", 7}}));
    Click(page->ButtonAddMapping);
    page->TableMappings->item(1, 0)->setText(QStringLiteral("hall/#"));
    page->TableMappings->item(1, 1)->setText(QStringLiteral("1000")); // no such channel
    // The row with channel 1000 is not taken, so one mapping remains until the channel becomes 8.
    EXPECT_EQ(mqtt.Mappings().size(), 1u);
    page->TableMappings->item(1, 1)->setText(QStringLiteral("8"));
    EXPECT_EQ(mqtt.Mappings().size(), 2u);
    // Remove acts on the current row, so making row 0 current removes "lab/+/temp" and leaves
    // "hall/#" with 8.
    page->TableMappings->setCurrentCell(0, 0);
    Click(page->ButtonRemoveMapping);
    Process();
    EXPECT_EQ(mqtt.Mappings(), (std::vector<TTopicMapping>{{"hall/#", 8}}));
    // The box reports the MQTT kind as its number.
    EXPECT_EQ(page->BoxOf(mqtt)->KindNumber(), int(TPortKind::Mqtt));
}

TEST_F(NetworkPorts, TheBoxShowsABrokerThatWentAwayWhileTheProgramStaysConnected) {
    // The test needs a broker program on the machine; it starts one and points the port at the
    // broker's port.
    ASSERT_TRUE(TBroker::Installed());
    TBroker broker;
    ASSERT_TRUE(broker.Start());
    auto& mqtt = Add<TMQTTPort>(form->InterfacePage->ButtonMQTT);
    mqtt.SetPort(broker.Port());
    TPortBox* box = page->BoxOf(mqtt);
    // Connecting goes through the run page's button, as a user would connect.
    form->RunPage->ButtonConnectClick();
    Process();
    ASSERT_TRUE(Terminal->Connected());
    broker.Stop();
    // The box is polled until it reports the link down, for at most 5000.
    ASSERT_TRUE(WaitFor([&] { return box->LinkDown(); }, 5000)) << "shown at a refresh tick";
    EXPECT_EQ(box->Title->text(), QStringLiteral("MQTT: Broker getrennt"));
    EXPECT_TRUE(box->Indicator->isVisible());
    EXPECT_EQ(box->Indicator->Color(), TPortBox::kLinkDownColor);
    // The lost broker changes only the box: the title, the indicator and its kLinkDownColor. The
    // program as a whole stays connected.
    EXPECT_TRUE(Terminal->Connected());
    ASSERT_TRUE(broker.Start());
    // After the broker starts again, the box is polled until the link is back, and the title and
    // hidden indicator return.
    ASSERT_TRUE(WaitFor([&] { return !box->LinkDown(); }, 15000));
    EXPECT_EQ(box->Title->text(), QStringLiteral("MQTT-Broker"));
    EXPECT_FALSE(box->Indicator->isVisible());
}

// ---------------------------------------------------------------- every setting of every kind

// A value for each setting with a row that no new port has, typed as a user would; the
// mappings have a panel of their own and the filter its own rows.
struct PageValue {
    // The setting's key, looked up both on the page through Field and in the port's settings set.
    const char* Key;
    const char* Typed;  // typed, or the item chosen
    const char* Stored; // the port's file text afterwards
};

// One instantiation of the test: a port kind and the values entered on its page.
struct KindValues {
    TPortKind Kind;
    std::vector<PageValue> Values;
};

// The rows of the input block every kind shares; the format first, since the rows after it
// take input only for a line form.
std::vector<PageValue> WithInput(std::vector<PageValue> values) {
    // The four shared input rows are appended after the kind's own rows. textAsString has no typed
    // text because it is a check box that gets clicked, and it is expected to read true
    // afterwards.
    values.insert(values.end(), {{"inputFormat", "Spalten", "columns"},
                                 {"firstChannel", "20", "20"},
                                 {"separator", "Semikolon", "semicolon"},
                                 {"textAsString", "", "true"}});
    return values;
}

// The NetworkPorts fixture, run once for each KindValues case.
class EverySettingOnThePage : public NetworkPorts,
                              public ::testing::WithParamInterface<KindValues> {};

TEST_P(EverySettingOnThePage, ReachesThePortAndTheFileAndShowsAgain) {
    const KindValues& c = GetParam();
    // The port is added to ProgramPorts directly, not through the ribbon, so all kinds go through
    // the same path.
    TQDPort& port = ProgramPorts().AddPort(c.Kind);
    Process();
    Select(port);
    const TSchema& schema = PortKindRow(c.Kind).Schema();
    // Every schema setting that has a page row must have a value in this test, so a row added to a
    // schema fails here until it is given one.
    for (const TSetting& s : schema.Settings) {
        if (s.Row == srNone) continue;
        const bool listed = std::any_of(c.Values.begin(), c.Values.end(),
                                        [&s](const PageValue& v) { return s.Key == v.Key; });
        EXPECT_TRUE(listed) << s.Key << ": a row without a value in this test";
    }
    for (const PageValue& v : c.Values) {
        QWidget* field = page->Field(c.Kind, v.Key);
        ASSERT_NE(field, nullptr) << v.Key;
        const QString typed = QString::fromUtf8(v.Typed);
        // The control type picks the input. A check box is clicked once. A fixed combo box is set
        // by its item text and activated is emitted. An editable combo box gets typing in its line
        // edit. A plain line edit gets typing.
        if (auto* check = qobject_cast<QCheckBox*>(field)) {
            Click(check);
        } else if (auto* combo = qobject_cast<QComboBox*>(field); combo && !combo->isEditable()) {
            const int i = combo->findText(typed);
            ASSERT_GE(i, 0) << v.Key;
            combo->setCurrentIndex(i);
            emit combo->activated(i);
        } else if (combo) {
            TypeAndLeave(combo->lineEdit(), typed);
        } else {
            TypeAndLeave(qobject_cast<QLineEdit*>(field), typed);
        }
        Process();
    }
    TFLSet* set = port.SettingsSet();
    const std::string file = TFileLoad::SaveText(*FileHandling());
    // Each value is checked twice: as the text of its setting in the port's set, and as "key
    // value" in the saved project text.
    for (const PageValue& v : c.Values) {
        std::string text;
        set->Find(v.Key)->ValueToText(port, text);
        EXPECT_EQ(text, v.Stored) << v.Key;
        EXPECT_NE(file.find(std::string(v.Key) + " " + v.Stored), std::string::npos) << v.Key;
    }
    // Another port selected and this one again: the page shows what the port holds.
    TQDPort& other = ProgramPorts().AddPort(c.Kind);
    Process();
    Select(other);
    Select(port);
    for (const PageValue& v : c.Values) {
        QWidget* field = page->Field(c.Kind, v.Key);
        // Each check box was clicked once, so it must read checked. The password field stays empty
        // even though a password is saved.
        if (auto* check = qobject_cast<QCheckBox*>(field))
            EXPECT_TRUE(check->isChecked()) << v.Key;
        else if (auto* combo = qobject_cast<QComboBox*>(field))
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(v.Typed)) << v.Key;
        else if (std::string_view(v.Key) == "password")
            EXPECT_TRUE(qobject_cast<QLineEdit*>(field)->text().isEmpty());
        else
            EXPECT_EQ(qobject_cast<QLineEdit*>(field)->text(), QString::fromUtf8(v.Typed)) << v.Key;
    }
}

// There is one case for each of four kinds. Each case is named after the SetName of its kind's
// row.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EverySettingOnThePage,
    ::testing::Values(
        KindValues{TPortKind::Serial, WithInput({{"port", "/dev/ttyACM3", "\"/dev/ttyACM3\""},
                                                 {"baudrate", "57600", "57600"},
                                                 {"databit", "7", "7"},
                                                 {"parity", "Ungerade", "\"O\""},
                                                 {"stopbit", "2", "2"}})},
        KindValues{TPortKind::Udp, WithInput({{"ip", "10.0.0.1", "\"10.0.0.1\""},
                                              {"port", "4100", "\"4100\""},
                                              {"clientIp", "10.0.0.2", "\"10.0.0.2\""},
                                              {"clientPort", "4101", "\"4101\""}})},
        KindValues{TPortKind::Tcp, WithInput({{"mode", "Server (wartet)", "server"},
                                              {"ip", "0.0.0.0", "\"0.0.0.0\""},
                                              {"port", "4200", "\"4200\""}})},
        KindValues{TPortKind::Mqtt, WithInput({{"host", "broker.lan", "\"broker.lan\""},
                                               {"port", "8883", "\"8883\""},
                                               {"clientId", "bench-7", "\"bench-7\""},
                                               {"user", "anna", "\"anna\""},
                                               {"savePassword", "", "true"},
                                               {"password", "geheim", "\"geheim\""},
                                               {"tls", "", "true"},
                                               {"caFile", "/etc/ca.pem", "\"/etc/ca.pem\""},
                                               {"keepAlive", "90", "90"},
                                               {"inTopic", "halle/in", "\"halle/in\""},
                                               {"outTopic", "halle/out", "\"halle/out\""}})}),
    [](const auto& info) { return std::string(PortKindRow(info.param.Kind).SetName); });

} // namespace
