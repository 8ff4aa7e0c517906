// SPDX-License-Identifier: GPL-3.0-or-later
// The run page ("Ausführen"): connect and disconnect, clear the values, feed a command
// in as if a device had sent it or send one by hand, the compile-state option and the
// two view modes. Its view is the worksheet view in run mode.
#pragma once

#include "app/uPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <memory>

class TRibbonButton;
class TPanel;
class TQuickView;

class TRunPage : public TPage {
    Q_OBJECT
public:
    explicit TRunPage(TPageHost& host);
    ~TRunPage() override;

    QWidget* View() const override;
    void Enter() override;

    TRibbonButton* ButtonConnect;
    TRibbonButton* ButtonDisconnect;
    TRibbonButton* ButtonValReset;
    // A new sheet with a chart and a display for every channel that has had values.
    TRibbonButton* ButtonQuickView;
    TQuickView& QuickView() { return *quickView_; }
    QLineEdit* EditSimulateRecv;
    TRibbonButton* ButtonRecvSimu;
    TPanel* PanelRecvSimu;
    QLineEdit* EditSimulateSend;
    TRibbonButton* ButtonSendSimu;
    TPanel* PanelSendSimu;
    QCheckBox* CheckBoxCompileState;
    // Charts repaint up to 30 times a second and scroll continuously.
    QCheckBox* CheckBoxSmoothCharts;
    TRibbonButton* ButtonFullWindow;
    TRibbonButton* ButtonFullScreen;

    void ButtonConnectClick();
    void ButtonDisconnectClick();
    // Every instrument of every sheet back to its reset state.
    void ButtonValResetClick();
    void CheckBoxCompileStateChange();
    // The "Eingang" field: its command as if a device had sent it, connected or not.
    void SimulateRecv();
    // The "Ausgang" field: its text sent as typed, only while connected.
    void SimulateSend();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The feedback strips lie on the upper edge of their fields.
    void PlaceStrips();

    std::unique_ptr<TQuickView> quickView_;
};
