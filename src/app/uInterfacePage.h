// SPDX-License-Identifier: GPL-3.0-or-later
// The interface page ("Schnittstelle"): add serial and UDP interfaces, remove the
// selected one, test the connections. Its view lists the interfaces and edits the
// selected one's settings.
#pragma once

#include "app/uPage.h"

#include <QCheckBox>
#include <QPlainTextEdit>

class TInterfaceSheet;
class TRibbonButton;

class TInterfacePage : public TPage {
    Q_OBJECT
public:
    explicit TInterfacePage(TPageHost& host);

    QWidget* View() const override;
    TInterfaceSheet* Sheet() const { return sheet_; }
    void Enter() override;
    void UpdateCaptions() override;

    TRibbonButton* ButtonRemove;
    TRibbonButton* ButtonSerial;
    TRibbonButton* ButtonUDP;
    TRibbonButton* ButtonTCP;
    TRibbonButton* ButtonMQTT;
    TRibbonButton* ButtonTest;
    // "Automatisch neu verbinden": after a lost device, connect again once it is back.
    QCheckBox* CheckBoxAutoReconnect;
    QPlainTextEdit* MemoHelpInterf;

private:
    TInterfaceSheet* sheet_;
};
