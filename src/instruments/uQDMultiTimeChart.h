// SPDX-License-Identifier: GPL-3.0-or-later
// The multi time chart: the time chart with four curves, each drawn from a formula of its
// own, and a legend that names them by their formulas. Curve 1 is the instrument's own input;
// curves 2 to 4 are inner input parts, which the data path compiles and feeds like any element but
// which are neither drawn nor saved by themselves.
#pragma once

#include "instruments/uQDChartBase.h"

#include <array>

template <class C> class TSchemaOf;

class TQDMultiTimeChart : public TQDChartBase {
    Q_OBJECT
public:
    static constexpr int kDescriptionHeight = 230;
    static constexpr std::size_t kMaxFormulaLength = 255;
    static constexpr std::array<std::uint32_t, kMaxCurves> kCurveColors{0x1C46F0, 0x926221,
                                                                        0x0F8815, 0x4E34A7};

    explicit TQDMultiTimeChart(TInstrumentHost* owner);
    ~TQDMultiTimeChart() override;

    // Curves 2, 3 and 4.
    std::array<TQDElement*, kMaxCurves - 1> CurveInputs{};
    std::array<bool, kMaxCurves> SourceActive{true, true, true, true};
    // On for a new chart; a chart from a file without the key has none, as before.
    bool ShowLegend = true;

    void SetValue(double v) override;
    void SourceChanged() override;
    void LegendChanged();
    // Over all four formulas.
    void ShowCompileColor() override;

    // Formula and shown flag of curve k, 0 to kMaxCurves - 1: curve 0 is the chart's own
    // input.
    std::string CurveSource(int k) const;
    void SetCurveSource(int k, std::string& s);
    bool GetSourceActive(int k) const { return SourceActive[std::size_t(k)]; }
    void SetSourceActive(int k, bool& b);

    static void Describe(TSchemaOf<TQDMultiTimeChart>& s);

protected:
    std::optional<std::string> CaptionText() const override;

private:
    class TCurveInput;
};

namespace uqdmultitimechart {
extern TText stitle, sdescription, sinput, sactive, scurvecolor, slegend;
} // namespace uqdmultitimechart
