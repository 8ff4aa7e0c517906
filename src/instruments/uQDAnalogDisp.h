// SPDX-License-Identifier: GPL-3.0-or-later
// The analog gauge and slider: a linear scale, horizontal or vertical. A needle shows
// the value of the input formula; in the output modes a knob is dragged along the
// scale and its value sent when the mouse button is released. Captions, numeric
// read-outs and labels at the major ticks are optional.
#pragma once

#include "instruments/uQDScale.h"
#include "ui/uText.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class TDisplayLabel;
template <class C> class TSchemaOf;

// The scale: ticks, needle band and slider knob.
class TAnalogDisp : public TScaleView {
public:
    explicit TAnalogDisp(TQDScale* owner) : TScaleView(owner) {}

    double NeedlePos = 0;
    double SliderPos = 0;
    int Spacing = 4;
    int SubSpacing = 5;
    double Thickness = 3;
    double SubThickness = 2;
    std::uint32_t ScaleBackColor = 0xFFFFFF;
    std::uint32_t ScaleColor = 0x000000;
    std::uint32_t NeedleColor = 0x0000FF;

    // A position as a fraction of the scale; NaN becomes 0, the rest is held to [0, 1].
    void SetNeedlePos(double p);
    void SetSliderPos(double p);
    scalemath::TSpan Run() const override;

protected:
    void Draw(QImage& image) override;

private:
    std::vector<scalemath::TTick> ticks_; // kept between draws
};

class TQDAnalogDisp : public TQDScale {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 200;
    static constexpr int kDefaultHeight = 40;
    static constexpr std::uint32_t kBackground = 0xF0F0F0;
    static constexpr int kDefaultSteps = 20;
    static constexpr int kDescriptionHeight = 200;

    explicit TQDAnalogDisp(TInstrumentHost* owner);

    // ---- fields ----
    TAnalogDisp* Scale;
    TDisplayLabel* InCaption;
    TDisplayLabel* OutCaption;
    TDisplayLabel* InNumber;
    TDisplayLabel* OutNumber;
    // The labels of the major ticks are the first Spacing + 1; the rest wait hidden.
    std::vector<TDisplayLabel*> ScaleLabels;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    bool ScaleLabeling = false;
    bool ShowNumeric = false;
    bool ShowOutName = false;
    bool ShowOutSource = false;
    int Decimals = 2;
    bool FixedDecimals = false;
    int LabelTop = 0;
    int LabelLeft = 0;

    // ---- virtual operations ----
    void UpdateDisplay() override;
    // The needle goes to 0.
    void ResetDisplay() override;
    void UpdateCaptions() override;
    void SourceChanged() override;
    void PanelResize() override;
    void LanguageChanged() override { UpdateCaptions(); }

    // ---- accessor pairs ----
    // The captions and read-outs: the instrument grows or shrinks around the scale.
    void SetShowName(bool& b);
    void SetShowOutName(bool& b);
    void SetShowSource(bool& b);
    void SetShowOutSource(bool& b);
    void SetShowUnit(bool& b);
    void SetShowNumeric(bool& b);
    void GetScaleLabeling(bool& b) { b = ScaleLabeling; }
    void SetScaleLabeling(bool& b);
    void GetDecimals(int& n) { n = Decimals; }
    void SetDecimals(int& n);
    // The read-outs' form changed.
    void LabelsChanged();
    void GetSpacing(int& n) { n = Scale->Spacing; }
    void SetSpacing(int& n);
    void GetSubSpacing(int& n) { n = Scale->SubSpacing; }
    void SetSubSpacing(int& n);
    void GetThickness(double& v) { v = Scale->Thickness; }
    void SetThickness(double& v);
    void GetSubThickness(double& v) { v = Scale->SubThickness; }
    void SetSubThickness(double& v);
    void GetScaleBackColor(std::uint32_t& c) { c = Scale->ScaleBackColor; }
    void SetScaleBackColor(std::uint32_t& c);
    void GetScaleColor(std::uint32_t& c) { c = Scale->ScaleColor; }
    void SetScaleColor(std::uint32_t& c);
    void GetNeedleColor(std::uint32_t& c) { c = Scale->NeedleColor; }
    void SetNeedleColor(std::uint32_t& c);
    // The font of every text of the gauge.
    void SetGaugeFont(TFontSpec& f);

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDAnalogDisp>& s);

protected:
    void RangeChanged() override;
    void ModeChanged() override;
    void UnitChanged() override;
    void Turned(QSize view) override;
    void ShowDragPos(double p) override { Scale->SetSliderPos(p); }
    double RestPos() override { return ValueToPos(OutputPart->Value); }
    void KeepSent(double v) override { OutputPart->Value = v; }
    void DragShown() override;

private:
    // The read-outs and captions, their heights and what shows in the current mode.
    void LayoutLabels();
    // Enough labels for every major tick, all hidden until placed.
    void RebuildScaleLabels();
    // Texts and places of the tick labels along a scale of the given length.
    void PlaceScaleLabels(int scaleTop, int length);
    // A change that may resize the scale: the instrument grows or shrinks around it
    // instead, unless a project is being read.
    template <class F> void KeepScaleSize(F change);
    void RestoreScaleSize(QSize wanted);
    // A flag of the captions or read-outs.
    void SetCaptionFlag(bool& field, bool b);
    // The read-out text of a value; empty when it has none.
    QString NumberText(double v) const;
    void ShowNumbers();
    // A read-out's new text; its caption gets what the number leaves of the row.
    void ShowNumber(TDisplayLabel* number, const QString& text);
    void PlaceCaption(TDisplayLabel* number);

    double shownValue_ = 0;
    int inCaptionHeight_ = 0;
    int outCaptionHeight_ = 0;
    int textHeight_ = 0;
    int inCaptionWidth_ = 0; // the captions' own widths
    int outCaptionWidth_ = 0;
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdanalogdisp {
extern TText stitle, sdescription, soutname, snumeric, sspacing, ssubspacing;
extern TText sthickness, ssubthickness, sslidersteps, sneedlecolor, sscalecolor, sscaleback;
} // namespace uqdanalogdisp
