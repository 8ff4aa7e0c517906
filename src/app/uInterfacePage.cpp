#include "app/uInterfacePage.h"

#include "app/uHubGui.h"

#include "app/uInterfaceSheet.h"
#include "app/uRibbonButton.h"
#include "app/ulangstrings.h"

namespace uinterfacepage {
TText sgroupedit{"tmainform.groupintfedit.caption", "Bearbeiten"};
TText sgroupadd{"tmainform.groupintfadd.caption", "Schnittstelle Hinzufügen"};
TText sgrouptools{"tmainform.groupintftools.caption", "Hilfsmittel"};
TText sgrouphelp{"tmainform.groupintfhelp.caption", "Hilfe"};
TText sautoreconnect{"tmainform.checkboxautoreconnect.caption", "Automatisch neu verbinden"};
TText sbuttontcp{"tmainform.bitbtntcp.caption", "TCP-Verbindung"};
TText sbuttonmqtt{"tmainform.bitbtnmqtt.caption", "MQTT-Broker"};
} // namespace uinterfacepage

TInterfacePage::TInterfacePage(TPageHost& host)
    : TPage(host), sheet_(new TInterfaceSheet(host.ViewArea())) {
    using namespace ulangstrings;
    using namespace uinterfacepage;
    sheet_->hide();
    // The page makes the box of every port created from now on.
    sheet_->InstallViewFactory();

    TRibbon* r = Ribbon();
    r->Group(sgroupedit, 0, 97);
    BitBtnEntf = r->Large(sbuttonentf, "entfernen", 8, 81);
    r->Group(sgroupadd, 97, 430);
    BitBtnCom = r->Large(sbuttoncom, "seriell", 105, 96);
    BitBtnUDP = r->Large(sbuttonudp, "udp", 207, 104);
    BitBtnTCP = r->Large(sbuttontcp, "tcp", 317, 104);
    BitBtnMQTT = r->Large(sbuttonmqtt, "mqtt", 427, 92);
    // Wide enough for the reconnect option's caption in every language.
    r->Group(sgrouptools, 527, 200);
    ButtonTest = r->Small(&sbuttontest, "verbindungstest", 534, 18, 137);
    CheckBoxAutoReconnect = r->CheckBox(sautoreconnect, QRect(534, 52, 190, 30));
    r->Group(sgrouphelp, 727, 420);
    MemoHelpInterf = r->HelpMemo(shelpinterf, 735);

    connect(BitBtnEntf, &TRibbonButton::clicked, sheet_, &TInterfaceSheet::DeleteSelected);
    connect(BitBtnCom, &TRibbonButton::clicked, sheet_,
            [this] { sheet_->AddPort(TPortKind::Serial); });
    connect(BitBtnUDP, &TRibbonButton::clicked, sheet_,
            [this] { sheet_->AddPort(TPortKind::Udp); });
    connect(BitBtnTCP, &TRibbonButton::clicked, sheet_,
            [this] { sheet_->AddPort(TPortKind::Tcp); });
    connect(BitBtnMQTT, &TRibbonButton::clicked, sheet_,
            [this] { sheet_->AddPort(TPortKind::Mqtt); });
    connect(ButtonTest, &TRibbonButton::clicked, sheet_, &TInterfaceSheet::TestConnection);
    THubGui& hub = host.HubGui();
    connect(CheckBoxAutoReconnect, &QCheckBox::toggled, &hub, &THubGui::SetAutoReconnect);
    connect(&hub, &THubGui::AutoReconnectChanged, CheckBoxAutoReconnect, &QCheckBox::setChecked);
}

QWidget* TInterfacePage::View() const {
    return sheet_;
}

void TInterfacePage::Enter() {
    HidePanels();
    sheet_->Prepare();
    Host.ShowView(sheet_);
    sheet_->UpdatePorts();
}

void TInterfacePage::UpdateCaptions() {
    TPage::UpdateCaptions();
    sheet_->UpdateCaptions();
}
