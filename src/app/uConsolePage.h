// SPDX-License-Identifier: GPL-3.0-or-later
// The console page ("Konsole"): the text that devices send on channel 0, shown and
// recorded to a file. The line assembly and the record file are the core's TConsole;
// this page shows its lines, its options and the state of its lamps.
#pragma once

#include "app/uPage.h"
#include "datapath/uConsole.h"
#include "project/uCoreValues.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <string>

class TPanel;
class TRibbonButton;

// The console's lines as read-only text. It follows the model line by line: lines that
// left the model leave the view, the open line grows, new lines are added; nothing is
// laid out twice.
class TConsoleView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TConsoleView(QWidget* parent);
    // Brings the view in step with the console's lines.
    void Sync(const TConsole& console);
    void SetLook(const TFontSpec& font, TColor back);

private:
    void Reset(const TConsole& console);

    std::uint64_t shownFirst_ = 0;
    int shownCount_ = 0;
    std::string lastShown_; // the open line as it is shown
};

class TConsolePage : public TPage {
    Q_OBJECT
public:
    static constexpr TColor kViewColor = 0x474747;
    static constexpr TColor kTextColor = 0xECFFFF;

    explicit TConsolePage(TPageHost& host);
    ~TConsolePage() override;

    QWidget* View() const override { return view_; }
    void Enter() override;
    void Flush() override;

    // The console the hub hands channel 0 to.
    TConsole Console;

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
    TConsoleView* ConsoleView() const { return view_; }

    // The options, as the check boxes, the dialogs and the project set them.
    void SetActive(bool active);
    void SetRecording(bool recording);
    void Clear();
    const TFontSpec& ViewFont() const { return font_; }
    void SetViewFont(const TFontSpec& font);
    TColor BackColor() const { return back_; }
    void SetBackColor(TColor color);
    // The dialogs of the ribbon.
    void ChooseFont();
    void ChooseTextColor();
    void ChooseBackColor();
    void ChooseRecordFile();

    // Grey when off, yellow when on and not connected, green when connected; the
    // recording lamp is red while its file cannot be written.
    static constexpr TColor kLampOff = 0xB4B4B4;
    static constexpr TColor kLampOn = 0x00FFFF;
    static constexpr TColor kLampConnected = 0x00FF00;
    static constexpr TColor kLampFailed = 0x0000FF;
    void UpdateLamps();

private:
    void Started();
    void Stopped();

    TConsoleView* view_;
    TFontSpec font_;
    TColor back_ = kViewColor;
};

// The font the console starts with: "Lucida Console", 13 points, near-white.
TFontSpec DefaultConsoleFont();
