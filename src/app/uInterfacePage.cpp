// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uInterfacePage.h"

#include "app/uHubGui.h"

#include "app/uInterfaceSheet.h"
#include "app/uLangStrings.h"
#include "app/uRibbonButton.h"

namespace uinterfacepage {
TText sgroupedit{"tmainform.groupintfedit.caption", "Bearbeiten"};
TText sgroupadd{"tmainform.groupintfadd.caption", "Schnittstelle Hinzufügen"};
TText sgrouptools{"tmainform.groupintftools.caption", "Hilfsmittel"};
TText sgrouphelp{"tmainform.groupintfhelp.caption", "Hilfe"};
TText sautoreconnect{"tmainform.checkboxautoreconnect.caption", "Automatisch neu verbinden"};
TText sbuttontcp{"tmainform.bitbtntcp.caption", "TCP-Verbindung"};
TText sbuttonmqtt{"tmainform.bitbtnmqtt.caption", "MQTT-Broker"};
} // namespace uinterfacepage

// The sheet is made in the host's view area and stays hidden until Enter shows it.
TInterfacePage::TInterfacePage(TPageHost& host)
    : TPage(host), sheet_(new TInterfaceSheet(host.ViewArea())) {
    using namespace ulangstrings;
    using namespace uinterfacepage;
    sheet_->hide();
    // The page makes the box of every port created from now on.
    sheet_->InstallViewFactory();

    TRibbon* r = Ribbon();
    r->Group(sgroupedit);
    ButtonRemove = r->Large(sbuttonremoveport, "entfernen");
    r->Group(sgroupadd);
    ButtonSerial = r->Large(sbuttonserial, "seriell", 0);
    ButtonUDP = r->Large(sbuttonudp, "udp", 1);
    ButtonTCP = r->Large(sbuttontcp, "tcp", 2);
    ButtonMQTT = r->Large(sbuttonmqtt, "mqtt", 3);
    r->Group(sgrouptools);
    ButtonTest = r->Small(&sbuttontest, "verbindungstest", 0);
    CheckBoxAutoReconnect = r->CheckBox(sautoreconnect, 1);
    // The button keeps its own width beside the longer option.
    r->Groups().back()->Grid()->setAlignment(ButtonTest, Qt::AlignLeft | Qt::AlignTop);
    r->Group(sgrouphelp);
    MemoHelpInterf = r->HelpMemo(shelpinterface);

    // The remove and add buttons go straight to the sheet, which ignores them while the hub is
    // connected.
    connect(ButtonRemove, &TRibbonButton::clicked, sheet_, &TInterfaceSheet::DeleteSelected);
    connect(ButtonSerial, &TRibbonButton::clicked, sheet_,
            [this] { sheet_->AddPort(TPortKind::Serial); });
    connect(ButtonUDP, &TRibbonButton::clicked, sheet_,
            [this] { sheet_->AddPort(TPortKind::Udp); });
    connect(ButtonTCP, &TRibbonButton::clicked, sheet_,
            [this] { sheet_->AddPort(TPortKind::Tcp); });
    connect(ButtonMQTT, &TRibbonButton::clicked, sheet_,
            [this] { sheet_->AddPort(TPortKind::Mqtt); });
    connect(ButtonTest, &TRibbonButton::clicked, sheet_, &TInterfaceSheet::TestConnection);
    // The checkbox and the hub mirror each other. setChecked with the state already shown emits no
    // toggled, so an echo coming back from the hub ends there.
    THubGui& hub = host.HubGui();
    connect(CheckBoxAutoReconnect, &QCheckBox::toggled, &hub, &THubGui::SetAutoReconnect);
    connect(&hub, &THubGui::AutoReconnectChanged, CheckBoxAutoReconnect, &QCheckBox::setChecked);
}

QWidget* TInterfacePage::View() const {
    return sheet_;
}

// Prepare refreshes every box's lines and reloads the settings panels before the sheet is shown.
// The device list is then read afresh on each entry to the page.
void TInterfacePage::Enter() {
    HidePanels();
    sheet_->Prepare();
    Host.ShowView(sheet_);
    sheet_->UpdatePorts();
}

// After the base captions, the sheet retitles its own labels, tables, port boxes and the selected
// port's rows.
void TInterfacePage::UpdateCaptions() {
    TPage::UpdateCaptions();
    sheet_->UpdateCaptions();
}
