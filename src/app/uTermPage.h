// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal page ("Terminal"): every byte that one chosen interface receives, as
// character cells, and beside them the newest commands found in that stream, marked
// when they reached an instrument. The models are the core's; this page shows them.
#pragma once

#include "app/uPage.h"
#include "datapath/uTermModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableWidget>

class TPanel;
class TRibbonButton;
class TTermBox;

class TTermPage : public TPage {
    Q_OBJECT
public:
    static constexpr int kGridWidth = 350;

    explicit TTermPage(TPageHost& host);
    ~TTermPage() override;

    QWidget* View() const override { return view_; }
    void Enter() override;
    void Flush() override;

    // What the monitored port's receive thread hands over, and the two views' models.
    TTermMonitor Monitor;
    TTermLines Lines;
    TTermCommands Commands;

    QCheckBox* ActiveBox;
    TPanel* StatusFrame;
    TRibbonButton* ButtonClear;
    TRibbonButton* ButtonConnect3;
    TRibbonButton* ButtonDisconnect3;
    QComboBox* ComboPortChoice;
    QPlainTextEdit* MemoHelpTerm;
    TTermBox* TermBox;
    QTableWidget* CommandList;

    // The port choice lists the ports as they are now ("1: COM1 | 9600").
    void RefreshPortChoice();
    // Monitors the chosen port while the terminal is active, none otherwise.
    void SelectPort();
    // Empties both views.
    void Clear();
    int SelectedPort() const { return selected_; }
    void UpdateLamp();

private:
    void ChoiceChanged(int index);
    void ShowCommands();

    QWidget* view_;
    int selected_ = 0;
    bool filling_ = false;
};
