// SPDX-License-Identifier: GPL-3.0-or-later
// The time chart: records the value of its input formula once per sampling period while
// connected and draws it as a curve against time in seconds.
#pragma once

#include "instruments/uQDChartBase.h"

template <class C> class TSchemaOf;

class TQDTimeChart : public TQDChartBase {
    Q_OBJECT
public:
    static constexpr std::uint32_t kCurveColor = 0x1C46F0;
    static constexpr int kDescriptionHeight = 250;

    explicit TQDTimeChart(TInstrumentHost* owner);

    bool ShowSource = false;

    // Receiving thread, under the hub lock: the chart is drawn from the first value on.
    void SetValue(double v) override;

    static void Describe(TSchemaOf<TQDTimeChart>& s);

protected:
    std::optional<std::string> CaptionText() const override;
};

namespace uqdtimechart {
extern TText stitle, sdescription, scurvecolor;
} // namespace uqdtimechart
