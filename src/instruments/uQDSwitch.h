// SPDX-License-Identifier: GPL-3.0-or-later
// The switch bar: a row or column of 1 to 10 switches that sends a number command on
// its output channel whenever one of them is clicked: the switch's index (only one
// pressed at a time), the index and its new state, or the sum of the pressed switches'
// powers of two.
#pragma once

#include "instruments/uQDElement.h"
#include "ui/uText.h"

#include <QLabel>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

class TSwitch;
template <class C> class TSchemaOf;

class TQDSwitch : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kMaxSwitches = 10;
    static constexpr int kDefaultWidth = 120;
    static constexpr int kDefaultHeight = 50;
    static constexpr std::uint32_t kBackground = 0xEEEEEE;
    static constexpr int kDescriptionHeight = 450;

    enum TSwitchMode { smXor, smSwitchBar, smDipSwitch, smModeCount };

    explicit TQDSwitch(TInstrumentHost* owner);

    // ---- fields ----
    std::int32_t SwitchCount = 2;
    std::array<TSwitch*, kMaxSwitches> Switches{};
    // The pressed switch in XOR mode.
    int SelectedIndex = 0;
    bool IsVertical = false;
    std::int32_t SwitchMode = smXor;
    QLabel* CaptionLabel;
    bool ShowSource = false;
    bool ShowDenom = false;
    // Room taken by the caption above the switches; 0 without caption.
    int CaptionHeight = 0;

    // ---- virtual operations ----
    void UpdateCaptions() override;
    void SourceChanged() override { UpdateCaptions(); }
    void PanelResize() override;

    // Switch index was clicked: the switches change and the bar sends. Returns the send
    // state, 0 when nothing is to be sent (the pressed switch of an XOR bar).
    int SwitchClick(int index);

    // ---- accessor pairs ----
    void SetSwitchCount(std::int32_t& n);
    // Caption of switch i, 0 to kMaxSwitches - 1; only switches the bar has take one.
    std::string SwitchCaption(int i) const;
    void SetCaption(int i, std::string& s);
    // 0 horizontal, 1 vertical.
    void GetOrientation(std::int32_t& v) { v = IsVertical ? 1 : 0; }
    void SetOrientation(std::int32_t& v);
    void SetSwitchMode(std::int32_t& m);
    // The caption flags changed.
    void CaptionChanged();

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDSwitch>& s);

private:
    // The number text that a click on switch index sends, after the switches changed.
    std::string ValueText(int index) const;
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdswitch {
extern TText stitle, sdescription, soff, son, sorientation, shorizontal, svertical, smode, sxor,
    sswitchbar, sdipswitch, scount, scaption;
} // namespace uqdswitch
