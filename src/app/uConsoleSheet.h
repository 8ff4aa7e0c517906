// The console page ("Konsole"): the text that devices send on channel 0, shown and
// recorded to a file. The ribbon holds its options; the view shows the text.
#pragma once

#include "app/uPage.h"

#include <QCheckBox>
#include <QPlainTextEdit>

class TPanel;
class TRibbonButton;

class TConsolePage : public TPage {
    Q_OBJECT
public:
    static constexpr std::uint32_t kViewColor = 0x474747;
    static constexpr std::uint32_t kTextColor = 0xECFFFF;

    explicit TConsolePage(TPageHost& host);

    QWidget* View() const override { return view_; }
    void Enter() override;

    QCheckBox* CheckBoxConsActive;
    TPanel* StatusFrame1;
    TRibbonButton* ButtonClear1;
    TRibbonButton* ButtonConnect2;
    TRibbonButton* ButtonDisconnect2;
    TPanel* ConsFontColor;
    TPanel* ConsBackColor;
    TRibbonButton* RibbonButton1;
    QCheckBox* CheckBoxConsRec;
    TPanel* StatusFrameConsRec;
    TRibbonButton* RibbonButton2;
    QPlainTextEdit* MemoHelpCons;

private:
    QWidget* view_;
};
