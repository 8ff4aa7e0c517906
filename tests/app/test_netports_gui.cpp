#include "support/WindowFixture.h"

#include "app/uInterfaceSheet.h"
#include "app/uPortBox.h"
#include "app/uRibbonButton.h"
#include "ports/BrokerSupport.h"
#include "ports/uMQTTPort.h"
#include "ports/uTCPPort.h"

#include <QHeaderView>

using namespace quandor_test;

namespace {

// The interface page with TCP and MQTT ports added from its ribbon, as a user does.
class NetworkPorts : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        page = qobject_cast<TInterfaceSheet*>(form->InterfacePage->Sheet());
        ASSERT_NE(page, nullptr);
        page->DeviceSource = [] { return std::vector<std::string>{}; };
        SelectPage(piInterface);
        QApplication::setActiveWindow(form.get());
    }
    template <class P> P& Add(TRibbonButton* button) {
        Click(button);
        Process();
        return static_cast<P&>(ProgramPorts().Port(ProgramPorts().Count() - 1));
    }
    void Select(const TQDPort& port) {
        Click(page->BoxOf(port), Qt::LeftButton, QPoint(30, 46));
        Process();
    }
    void TypeAndLeave(QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::MouseFocusReason);
        Process();
        edit->selectAll();
        Key(edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        Type(edit, text);
        page->setFocus(Qt::MouseFocusReason);
        Process();
    }

    TInterfaceSheet* page = nullptr;
};

TEST_F(NetworkPorts, TcpPageSetsModeAndAddressAndTheBoxShowsThem) {
    auto& tcp = Add<TTCPPort>(form->InterfacePage->BitBtnTCP);
    Select(tcp);
    EXPECT_EQ(page->Notebook->currentIndex(), 2);
    EXPECT_FALSE(page->PanelDevices->isVisible());
    EXPECT_FALSE(page->PanelMappings->isVisible());
    EXPECT_EQ(page->ComboTcpMode->currentIndex(), 0);
    EXPECT_EQ(page->EditTcpIp->text(), QStringLiteral("127.0.0.1"));

    page->ComboTcpMode->setCurrentIndex(1);
    emit page->ComboTcpMode->activated(1);
    TypeAndLeave(page->EditTcpIp, QStringLiteral("0.0.0.0"));
    TypeAndLeave(page->EditTcpPort, QStringLiteral("2000"));
    EXPECT_EQ(tcp.Mode(), TTcpMode::Server);
    EXPECT_EQ(tcp.Ip(), "0.0.0.0");
    EXPECT_EQ(tcp.Port(), "2000");
    EXPECT_EQ(page->BoxOf(tcp)->SettingsLine->text(), QStringLiteral("Server 0.0.0.0 /2000 |"));
}

TEST_F(NetworkPorts, MqttPasswordIsNeverShownOnceEntered) {
    auto& mqtt = Add<TMQTTPort>(form->InterfacePage->BitBtnMQTT);
    Select(mqtt);
    EXPECT_EQ(page->Notebook->currentIndex(), 3);
    EXPECT_EQ(page->EditMqttPassword->echoMode(), QLineEdit::Password);
    TypeAndLeave(page->EditMqttPassword, QStringLiteral("geheim"));
    EXPECT_EQ(mqtt.Password(), "geheim");
    EXPECT_TRUE(page->EditMqttPassword->text().isEmpty());
    EXPECT_EQ(page->EditMqttPassword->placeholderText(), QStringLiteral("(festgelegt)"));
    // Leaving the empty field again keeps it; only "Passwort speichern" puts it in the file.
    page->EditMqttPassword->setFocus(Qt::MouseFocusReason);
    page->setFocus(Qt::MouseFocusReason);
    Process();
    EXPECT_EQ(mqtt.Password(), "geheim");
    EXPECT_EQ(mqtt.StoredPassword(), "");
    Click(page->CheckMqttSavePassword);
    Process();
    EXPECT_EQ(mqtt.StoredPassword(), "geheim");
    // Selected again: still not shown.
    Select(mqtt);
    EXPECT_TRUE(page->EditMqttPassword->text().isEmpty());
}

TEST_F(NetworkPorts, MqttSettingsAndTheFilterBelowTheTallerPage) {
    auto& mqtt = Add<TMQTTPort>(form->InterfacePage->BitBtnMQTT);
    Select(mqtt);
    TypeAndLeave(page->EditMqttHost, QStringLiteral("broker.lan"));
    TypeAndLeave(page->EditMqttKeepAlive, QStringLiteral("2")); // too short: kept
    TypeAndLeave(page->EditMqttInTopic, QStringLiteral("halle/in"));
    EXPECT_EQ(mqtt.Host(), "broker.lan");
    EXPECT_EQ(mqtt.KeepAlive(), 60);
    EXPECT_EQ(page->EditMqttKeepAlive->text(), QStringLiteral("60"));
    EXPECT_EQ(mqtt.InTopic(), "halle/in");
    // The filter sits below the last MQTT row, and back in its usual place for TCP.
    const int filterY = page->CheckFilter->y();
    EXPECT_GT(filterY, page->EditMqttOutTopic->y() + page->EditMqttOutTopic->height());
    auto& tcp = Add<TTCPPort>(form->InterfacePage->BitBtnTCP);
    Select(tcp);
    EXPECT_EQ(page->CheckFilter->y(), filterY - TInterfaceSheet::kMqttExtraHeight);
}

TEST_F(NetworkPorts, MappingTableEditsTheTopicsOfTheChannels) {
    auto& mqtt = Add<TMQTTPort>(form->InterfacePage->BitBtnMQTT);
    Select(mqtt);
    ASSERT_TRUE(page->PanelMappings->isVisible());
    Click(page->ButtonAddMapping);
    Process();
    ASSERT_EQ(page->TableMappings->rowCount(), 1);
    page->TableMappings->item(0, 0)->setText(QStringLiteral("lab/+/temp"));
    EXPECT_TRUE(mqtt.Mappings().empty()) << "no channel yet";
    page->TableMappings->item(0, 1)->setText(QStringLiteral("#7"));
    EXPECT_EQ(mqtt.Mappings(), (std::vector<TTopicMapping>{{"lab/+/temp", 7}}));
    Click(page->ButtonAddMapping);
    page->TableMappings->item(1, 0)->setText(QStringLiteral("hall/#"));
    page->TableMappings->item(1, 1)->setText(QStringLiteral("1000")); // no such channel
    EXPECT_EQ(mqtt.Mappings().size(), 1u);
    page->TableMappings->item(1, 1)->setText(QStringLiteral("8"));
    EXPECT_EQ(mqtt.Mappings().size(), 2u);
    page->TableMappings->setCurrentCell(0, 0);
    Click(page->ButtonRemoveMapping);
    Process();
    EXPECT_EQ(mqtt.Mappings(), (std::vector<TTopicMapping>{{"hall/#", 8}}));
    EXPECT_EQ(page->BoxOf(mqtt)->KindNumber(), int(TPortKind::Mqtt));
}

TEST_F(NetworkPorts, TheBoxShowsABrokerThatWentAwayWhileTheProgramStaysConnected) {
    ASSERT_TRUE(TBroker::Installed());
    TBroker broker;
    ASSERT_TRUE(broker.Start());
    auto& mqtt = Add<TMQTTPort>(form->InterfacePage->BitBtnMQTT);
    mqtt.SetPort(broker.Port());
    TPortBox* box = page->BoxOf(mqtt);
    form->RunPage->ButtonConnectClick();
    Process();
    ASSERT_TRUE(Terminal->Connected());
    broker.Stop();
    ASSERT_TRUE(WaitFor([&] { return box->LinkDown(); }, 5000)) << "shown at a refresh tick";
    EXPECT_EQ(box->Title->text(), QStringLiteral("MQTT: Broker getrennt"));
    EXPECT_TRUE(box->Indicator->isVisible());
    EXPECT_EQ(box->Indicator->Color(), TPortBox::kLinkDownColor);
    EXPECT_TRUE(Terminal->Connected());
    ASSERT_TRUE(broker.Start());
    ASSERT_TRUE(WaitFor([&] { return !box->LinkDown(); }, 15000));
    EXPECT_EQ(box->Title->text(), QStringLiteral("MQTT-Broker"));
    EXPECT_FALSE(box->Indicator->isVisible());
}

} // namespace
