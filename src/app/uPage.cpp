// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uPage.h"

#include "app/uRibbon.h"
#include "instruments/uQDElement.h"
#include "ports/uPorts.h"

TPage::TPage(TPageHost& host) : Host(host), ribbon_(new TRibbon(Captions)) {}

// Once the window took the ribbon into its ribbon stack, the stack owns it.
TPage::~TPage() {
    if (ribbon_ && !ribbon_->parent()) delete ribbon_.data();
}

void TPage::UpdateCaptions() {
    Captions.Apply();
}

void TPage::HidePanels() {
    Host.HidePropertyPanel();
    Host.HideChannelTable();
}

void TPage::ShowLiveView() {
    HidePanels();
    Host.ShowView(View());
    TQDElement::CompileAll();
    ProgramPorts().HideIndicators();
}
