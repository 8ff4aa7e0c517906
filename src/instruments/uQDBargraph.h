// SPDX-License-Identifier: GPL-3.0-or-later
// The bar graph: a value shown as a row of equal segments that light up from the start
// of the scale, like a column of LEDs, with an optional glow around them. In the output
// modes the lit end is dragged and the value sent when the mouse button is released.
#pragma once

#include "instruments/uQDScale.h"
#include "ui/uText.h"

#include <cstdint>
#include <string>
#include <vector>

class TDisplayLabel;
template <class C> class TSchemaOf;

// The segments; a vertical bar lights from the bottom.
class TBargraph : public TScaleView {
public:
    explicit TBargraph(TQDScale* owner) : TScaleView(owner) {}

    // The preview level of the edit page; in run mode nothing is lit until LevelKnown.
    double Level = 0.5;
    bool LevelKnown = false;
    int ClearanceX = 5;
    int ClearanceY = 5;
    int StepClearance = 2;
    std::uint32_t BarBackColor = 0x707070;
    std::uint32_t LightColor = 0x0080FF;
    std::uint32_t DarkColor = 0xE9E9E9;
    bool EffectA = true;
    bool EffectB = false;

    // The lit fraction of a value now known; NaN becomes 0, the rest is held to [0, 1].
    void SetLevel(double p);
    scalemath::TSpan Run() const override;

protected:
    void Draw(QImage& image) override;

private:
    // Segments [first, last) in one colour, with their glow when asked for.
    void DrawRun(TScaleRaster& r, int first, int last, std::uint32_t color, bool glow, int top,
                 int bottom);
    std::vector<scalemath::TSegment> segments_;
};

class TQDBargraph : public TQDScale {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 50;
    static constexpr int kDefaultHeight = 100;
    static constexpr std::uint32_t kBackground = 0xA6A6A6;
    static constexpr int kDefaultSteps = 10;
    static constexpr int kDescriptionHeight = 140;

    explicit TQDBargraph(TInstrumentHost* owner);

    // ---- fields ----
    TBargraph* Bar;
    TDisplayLabel* NameLabel;
    TDisplayLabel* MinLabel;
    TDisplayLabel* MaxLabel;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    bool ShowMarks = false;

    // ---- virtual operations ----
    // Ignored in the mode "out"; on a receive thread under the hub lock.
    void SetValue(double v) override;
    void UpdateDisplay() override;
    // Value 0; shown only once a number has arrived.
    void ResetDisplay() override;
    void UpdateCaptions() override { LayoutCaption(); }
    void SourceChanged() override { LayoutCaption(); }
    void PanelResize() override;
    // The preview of the edit page, or the dark bar of run mode before the first value.
    void EditModeChanged() override {
        if (!Bar->LevelKnown) Bar->Invalidate();
    }

    // ---- accessor pairs ----
    // The caption and the end labels take or give back room as they appear or go.
    void SetShowName(bool& b);
    void SetShowSource(bool& b);
    void SetShowMarks(bool& b);
    // A part of the caption changed.
    void LayoutChanged();
    void GetStepClearance(int& n) { n = Bar->StepClearance; }
    void SetStepClearance(int& n);
    void GetClearanceX(int& n) { n = Bar->ClearanceX; }
    void SetClearanceX(int& n);
    void GetClearanceY(int& n) { n = Bar->ClearanceY; }
    void SetClearanceY(int& n);
    void GetEffectA(bool& b) { b = Bar->EffectA; }
    void SetEffectA(bool& b);
    void GetEffectB(bool& b) { b = Bar->EffectB; }
    void SetEffectB(bool& b);
    void GetBarBackColor(std::uint32_t& c) { c = Bar->BarBackColor; }
    void SetBarBackColor(std::uint32_t& c);
    void GetLightColor(std::uint32_t& c) { c = Bar->LightColor; }
    void SetLightColor(std::uint32_t& c);
    void GetDarkColor(std::uint32_t& c) { c = Bar->DarkColor; }
    void SetDarkColor(std::uint32_t& c);

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDBargraph>& s);

protected:
    void RangeChanged() override;
    void UnitChanged() override { LayoutCaption(); }
    void StepsChanged() override { Bar->Invalidate(); }
    void Turned(QSize view) override;
    void ShowDragPos(double p) override { Bar->SetLevel(p); }
    // The instrument's own value: a sent level stays until the next input.
    double RestPos() override;
    void KeepSent(double v) override;

private:
    // The caption above the bar and the end labels, then the layout.
    void LayoutCaption();
    // The end labels' texts and places; they take room only while shown.
    void PlaceEndLabels();
    // The room the end labels take when shown: the wider one and 6 pixels, the text height.
    QSize EndLabelRoom();
    // Shows or hides a part of the caption; the instrument grows or shrinks by a line
    // when the caption appears or goes.
    void SetCaptionPart(bool& part, bool other, bool b);
    // The bar shows the current value on the scale as it is now.
    void ShowLevelOfValue();
    // The text of an end value.
    QString EndText(double v) const;
    void Modified();
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdbargraph {
extern TText stitle, sdescription, ssteps, sstepclearance, sclearance, sclearx, scleary;
extern TText sglow, slightcolor, sdarkcolor, sbarback;
} // namespace uqdbargraph
