// SPDX-License-Identifier: GPL-3.0-or-later
// The LED: the whole instrument takes one of up to eleven colours, chosen by the value of
// its input formula (0 and below the night colour, above 0 up to 1 light colour 1, and so
// on; fractions round up).
#pragma once

#include "instruments/uQDElement.h"
#include "ui/uText.h"

#include <QLabel>
#include <array>
#include <cstdint>

template <class C> class TSchemaOf;

class TQDled : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kDefaultSize = 50;
    static constexpr int kMaxColors = 10;
    static constexpr std::uint32_t kCaptionColor = 0x808080;
    static constexpr int kDescriptionHeight = 160;
    // A value this little above a step still shows the colour below it.
    static constexpr double kTolerance = 0.000001;

    explicit TQDled(TInstrumentHost* owner);

    // ---- fields ----
    QLabel* CaptionLabel;
    // 0 the night colour, 1 to 10 the light colours.
    std::array<std::uint32_t, kMaxColors + 1> LedColors;
    int ColorQty = 1;
    bool ShowSource = false;
    bool ShowDenom = false;

    // The colour that value v shows with the colours in use.
    std::uint32_t ColorOf(double v) const;

    // ---- virtual operations ----
    void UpdateDisplay() override;
    void UpdateCaptions() override;
    void SourceChanged() override { UpdateCaptions(); }
    void PanelResize() override;

    // ---- accessor pairs ----
    void GetColorQty(int& n) { n = ColorQty; }
    void SetColorQty(int& n);
    void GetNightColor(std::uint32_t& c) { c = LedColors[0]; }
    void SetNightColor(std::uint32_t& c);
    // Light colour i, 1 to kMaxColors.
    std::uint32_t LightColor(int i) const;
    void SetLightColor(int i, std::uint32_t& c);
    // The caption flags changed.
    void CaptionChanged();

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDled>& s);
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdled {
extern TText stitle, sdescription, scolorqty, snightcolor, slightcolor;
} // namespace uqdled
