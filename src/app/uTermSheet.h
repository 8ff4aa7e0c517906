// The terminal page ("Terminal"): every byte that one chosen interface receives, and
// the commands found in them. The ribbon chooses the interface; the view shows them.
#pragma once

#include "app/uPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

class TPanel;
class TRibbonButton;

class TTermPage : public TPage {
    Q_OBJECT
public:
    explicit TTermPage(TPageHost& host);

    QWidget* View() const override { return view_; }
    void Enter() override;

    QCheckBox* CheckBox1;
    TPanel* StatusFrame;
    TRibbonButton* ButtonClear;
    TRibbonButton* ButtonConnect3;
    TRibbonButton* ButtonDisconnect3;
    QComboBox* ComboPortChoice;
    QPlainTextEdit* MemoHelpTerm;

private:
    QWidget* view_;
};
