// SPDX-License-Identifier: GPL-3.0-or-later
// What the time chart and the multi time chart share: the chart, the caption, the
// sampling thread with its double buffer, the time window that moves on page by page
// (or continuously, with smooth charts), and the scale, colour and font properties. Each
// kind adds its inputs and caption.
//
// A chart samples its inputs once per period, or keeps every value its formulas give
// ("Jeder Wert"): then each value goes with its arrival time through a lock-free queue
// from the receive thread to the window, and the sampling thread only keeps the clock.
// A curve shows nothing before its formula's first value: no line from a value that
// never came. With nothing new, nothing is drawn.
#pragma once

#include "datapath/uChartWindow.h"
#include "datapath/uValueQueue.h"
#include "instruments/uChartView.h"
#include "instruments/uCompareTimer.h"
#include "instruments/uQDElement.h"
#include "instruments/uQDKind.h"
#include "ui/uText.h"

#include <QLabel>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class TQDChartBase : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kMaxCurves = 4;
    static constexpr int kDefaultWidth = 300;
    static constexpr int kDefaultHeight = 200;
    static constexpr std::uint32_t kBackColor = 0xF0F0F0;
    static constexpr std::uint32_t kPlotColor = 0xFFFFFF;
    static constexpr int kBufferRecords = 100;
    static constexpr double kMinPeriod = 0.01;
    static constexpr double kMaxPeriod = 60;
    static constexpr std::size_t kMaxUnitLength = 10;
    // Frame interval of smooth charts: about 30 frames a second.
    static constexpr int kSmoothMs = 33;
    // Smooth frames without anything new after which the frame timer stops until a value
    // comes.
    static constexpr int kQuietFrames = 30;
    // The memory of a chart's points, split among its curves, in MB.
    static constexpr int kDefaultBudgetMB = 64;
    static constexpr int kMinBudgetMB = 4;
    static constexpr int kMaxBudgetMB = 4096;
    // Blocks of values waiting between the receive threads and the window: a million.
    static constexpr std::size_t kQueueBlocks = 256;

    enum TSampling { smPeriod, smEveryValue };

    TQDChartBase(TInstrumentHost* owner, TInstrumentKind kind, int curves);
    ~TQDChartBase() override;

    // ---- fields ----
    TChartView* Chart;
    QLabel* CaptionLabel;
    int CaptionHeight = 0;
    std::string UnitText;
    bool ShowName = false;
    bool ShowUnit = false;
    double SamplePeriod = 0.2;
    std::int32_t Sampling = smPeriod;
    double ScaleTMin = 0, ScaleTMax = 20, TimeSpan = 20;
    double ScaleYMin = 0, ScaleYMax = 10, ValueSpan = 10;
    // Samples taken since the last reset times their period; written by the sampler.
    std::atomic<double> SampledTime{0};

    int Curves() const { return curves_; }
    const TTimeWindow& Window() const { return window_; }
    TCompareTimer& Sampler() { return *sampler_; }
    // Samples that found the buffer full, and values that found the queue full, since the
    // chart was made.
    std::size_t LostSamples() const { return lost_.load() + (queue_ ? queue_->Lost() : 0); }

    // Smooth charts: repaint up to 30 times a second while connected, the time window
    // following the time instead of moving on by pages. Off by default.
    static bool SmoothCharts();
    static void SetSmoothCharts(bool on);
    // The memory budget of each chart's points (a general setting), in MB.
    static int MemoryBudgetMB();
    static void SetMemoryBudgetMB(int mb);

    // One sample of every input at elapsed time e, as the sampling thread takes it.
    // Returns false when further samples would all be dropped until an input gets a value.
    bool Sample(std::int64_t elapsedMs);

    // ---- virtual operations ----
    // Moves the samples taken since the last call into the chart and moves the window on.
    void UpdateDisplay() override;
    void ResetDisplay() override;
    void StreamStart() override;
    void StreamStop() override;
    void UpdateCaptions() override;
    void SourceChanged() override { UpdateCaptions(); }
    void LanguageChanged() override { UpdateCaptions(); }
    void PanelResize() override;
    void SetBckGndColor(std::uint32_t& c) override;

    // ---- accessor pairs ----
    void SetUnitText(std::string& s);
    void SetSamplePeriod(double& v);
    void SetSampling(std::int32_t& v);
    void SetScaleTMin(double& v);
    void SetScaleTMax(double& v);
    void SetScaleYMin(double& v);
    void SetScaleYMax(double& v);
    void GetTimeDivisions(int& v) { v = Chart->TimeDivisions(); }
    void SetTimeDivisions(int& v);
    void GetValueDivisions(int& v) { v = Chart->ValueDivisions(); }
    void SetValueDivisions(int& v);
    void GetPlotColor(std::uint32_t& c) { c = plotColor_; }
    void SetPlotColor(std::uint32_t& c);
    // The colour of curve k, 0 to Curves() - 1.
    std::uint32_t CurveColor(int k) const;
    void SetCurveColor(int k, std::uint32_t& c);
    // The caption label and the marks of both axes.
    void SetChartFont(TFontSpec& f);
    // A caption flag changed.
    void CaptionChanged();

protected:
    // The inputs sampled, one per curve in curve order (this instrument first). Set by the
    // kind's constructor.
    std::vector<TQDElement*> Inputs;
    // The caption, or none when it is hidden.
    virtual std::optional<std::string> CaptionText() const = 0;
    // "name in unit", each part as shown: how both kinds begin their caption.
    std::string NameAndUnit() const;
    // A receive thread, under the hub lock: curve k's formula gave v. The chart is drawn
    // from now on, the curve from this value on; kept whole when every value is kept.
    void ValueArrived(int k, double v);
    // Ends the sampling thread; the kind calls it before its inputs go.
    void StopSampling();
    void SetDefaultCurveColor(int k, std::uint32_t c);

private:
    struct TSample {
        double Time;
        std::array<double, kMaxCurves> Values;
    };

    // Moves the buffered samples and values into the chart; false when there were none.
    bool Drain();
    // The time the recording has reached, in seconds.
    double RecordedTime() const;
    void ApplyBudget();
    void ShowCurveColor(int k);
    void ShowExtent();
    // Whether the frame drew anything.
    bool SmoothFrame();
    static void UpdateSmoothTimer();
    static std::vector<TQDChartBase*>& All();

    int curves_;
    std::array<std::uint32_t, kMaxCurves> curveColors_{};
    std::uint32_t plotColor_ = kPlotColor;
    TTimeWindow window_;
    bool streaming_ = false;
    std::atomic<bool> seen_{false};
    // The window side has seen seen_ set.
    bool seenShown_ = false;
    // When each curve's formula first gave a value, in elapsed seconds; none yet: infinity.
    std::array<std::atomic<double>, kMaxCurves> firstValueAt_;
    // Every value is kept in the running recording; the queue, made for the first such
    // recording, lives as long as the chart, as a receive thread may be pushing.
    std::atomic<bool> everyValue_{false};
    std::unique_ptr<TValueQueue> queue_;
    // The period of the running recording, which a change of SamplePeriod leaves alone.
    std::atomic<double> activePeriod_{0.2};

    // The double buffer: the sampler writes buffers_[writing_], the display takes the
    // other. A write and the switch exclude each other.
    std::mutex bufferLock_;
    std::array<std::array<TSample, kBufferRecords>, 2> buffers_;
    std::array<int, 2> counts_{0, 0};
    int writing_ = 1;
    std::atomic<std::size_t> lost_{0};

    std::unique_ptr<TCompareTimer> sampler_;
};

// Texts shared by both charts (German defaults; the language switch replaces them).
namespace uqdchart {
extern TText speriod, stimescale, svaluescale, smin, smax, sdivisions, sdivtime, sdivvalue,
    splotcolor, ssampling, ssampleperiod, severyvalue;
} // namespace uqdchart

// "dutycycle" to "curveBackColor": the settings both charts keep between their captions
// and their curve colours. Their rows take groups group to group + 3; in the last, a
// kind's curve colours (order -2) go before the font and the plot colour (order -1).
template <class D> void AddChartSettings(TSchemaOf<D>& s, int group) {
    using B = TQDChartBase;
    s.Real("dutycycle", &B::SamplePeriod, &B::SetSamplePeriod)
        .Row(srReal, "uqdchart.speriod", group)
        .EnabledWhen([](const D& d) { return d.Sampling == B::smPeriod; });
    s.Enum(
         "sampling", {"period", "every"}, [](const D& d) { return d.Sampling; },
         [](D& d, std::int32_t& v) { d.SetSampling(v); })
        .Row(srChoice, "uqdchart.ssampling", group)
        .Items({"uqdchart.ssampleperiod", "uqdchart.severyvalue"})
        .Order(-1)
        .AbsentMeans("period");
    s.Real("scaleTMin", &B::ScaleTMin, &B::SetScaleTMin)
        .Row(srRealPair, "uqdchart.stimescale", group + 1)
        .Items({"uqdchart.smin", "uqdchart.smax"})
        .Second("scaleTMax");
    s.Real("scaleTMax", &B::ScaleTMax, &B::SetScaleTMax);
    s.Real("scaleYMin", &B::ScaleYMin, &B::SetScaleYMin)
        .Row(srRealPair, "uqdchart.svaluescale", group + 1)
        .Items({"uqdchart.smin", "uqdchart.smax"})
        .Second("scaleYMax");
    s.Real("scaleYMax", &B::ScaleYMax, &B::SetScaleYMax);
    s.IntXY("spacing", &B::GetTimeDivisions, &B::SetTimeDivisions, &B::GetValueDivisions,
            &B::SetValueDivisions)
        .Row(srIntPair, "uqdchart.sdivisions", group + 2)
        .Items({"uqdchart.sdivtime", "uqdchart.sdivvalue"});
    s.Font("font", &B::GetFont, &B::SetChartFont)
        .Row(srFont, "uqdcontrols.sfont", group + 3)
        .Order(-1);
    s.Color("bckGndColor", &B::GetBckGndColor, &B::SetBckGndColor)
        .Row(srColor, "uqdcontrols.sbckgndcolor", group + 3);
    s.Color("curveBackColor", &B::GetPlotColor, &B::SetPlotColor)
        .Row(srColor, "uqdchart.splotcolor", group + 3)
        .Order(-1);
}
