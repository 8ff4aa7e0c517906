// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDChartBase.h"

#include "datapath/uTerminal.h"
#include "instruments/uQDElementTexts.h"
#include "ui/uColor.h"

#include <QFontMetrics>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace uqdchart {
TText speriod{"uqdchart.speriod", "Abtastperiode/Sek"};
TText stimescale{"uqdchart.stimescale", "Zeitskala X"};
TText svaluescale{"uqdchart.svaluescale", "Werteskala Y"};
TText smin{"uqdchart.smin", "Min"};
TText smax{"uqdchart.smax", "Max"};
TText sdivisions{"uqdchart.sdivisions", "Skalenteilung"};
TText sdivtime{"uqdchart.sdivtime", "Zeit X"};
TText sdivvalue{"uqdchart.sdivvalue", "Wert Y"};
TText splotcolor{"uqdchart.splotcolor", "Kurvenhintergrund"};
TText ssampling{"uqdchart.ssampling", "Aufzeichnung"};
TText ssampleperiod{"uqdchart.ssampleperiod", "Abtastperiode"};
TText severyvalue{"uqdchart.severyvalue", "Jeder Wert"};
} // namespace uqdchart

namespace {
// State shared by every chart: the smooth-charts setting, the points budget, and the count of
// smooth frames in a row in which no chart drew anything.
bool smoothCharts = false;
int budgetMB = TQDChartBase::kDefaultBudgetMB;
int quietFrames = 0;
// Infinity marks "no value yet". Any real time compares below it, so std::min over the curves
// gives the earliest first value, and while every curve is still at infinity, s.Time >= first is
// never true.
constexpr double kNever = std::numeric_limits<double>::infinity();

QTimer& SmoothTimer() {
    // One frame timer serves all charts. It is made on first use with a 33 ms interval and is
    // never deleted.
    static QTimer* timer = [] {
        auto* t = new QTimer();
        t->setInterval(TQDChartBase::kSmoothMs);
        return t;
    }();
    return *timer;
}

TFontSpec AxisFont() {
    TFontSpec spec;
    spec.Name = "Arial";
    spec.Size = 10;
    return spec;
}
} // namespace

// ---------------------------------------------------------------- life

TQDChartBase::TQDChartBase(TInstrumentHost* owner, TInstrumentKind kind, int curves)
    : TQDElement(owner, kind), Chart(new TChartView(this, curves)), CaptionLabel(new QLabel(this)),
      curves_(std::clamp(curves, 1, kMaxCurves)) {
    IOKind = ioNumericInput;
    Streaming = true;
    HasDisplay = true;
    Frame->SetFill(kBackColor);
    Chart->SetSurroundColor(QColorOf(kBackColor));
    Chart->SetPlotColor(QColorOf(kPlotColor));
    Chart->show();
    CaptionLabel->setTextFormat(Qt::PlainText);
    CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CaptionLabel->hide();
    Font.Show(CaptionLabel);
    Font.Show(Chart);
    Font.Set(AxisFont());
    window_.Configure(ScaleTMin, ScaleTMax);
    ShowExtent();
    for (auto& at : firstValueAt_)
        at.store(kNever);
    // ApplyBudget needs the chart's series, so it runs after the chart view is made.
    ApplyBudget();
    resize(kDefaultWidth, kDefaultHeight);
    // Registration lets SetMemoryBudgetMB, SetSmoothCharts and the frame timer reach this chart.
    All().push_back(this);
    // The sampler is made last, after every field that Sample reads has been set.
    sampler_ = std::make_unique<TCompareTimer>([this](std::int64_t e) { return Sample(e); });
}

TQDChartBase::~TQDChartBase() {
    // The thread ends before anything it reads goes.
    StopSampling();
    // The chart leaves All before the timer is updated, so the timer never calls SmoothFrame on it
    // and stops when no other chart needs frames.
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    UpdateSmoothTimer();
}

void TQDChartBase::StopSampling() {
    // The destructor calls this again after the kind has; the reset sampler_ makes that second
    // call return at once.
    if (!sampler_) return;
    // No receive thread may wake the sampler while it goes: the channel lists stop
    // reaching this chart now rather than when the element base goes. They are rebuilt
    // by the next compile run.
    if (Terminal) {
        std::lock_guard lock(Terminal->HubLock);
        Terminal->ClearDependents();
        Terminal->ClearOutputUsers();
    }
    sampler_.reset();
}

std::vector<TQDChartBase*>& TQDChartBase::All() {
    static std::vector<TQDChartBase*> all;
    return all;
}

void TQDChartBase::SetDefaultCurveColor(int k, std::uint32_t c) {
    // k must be 0 to kMaxCurves - 1. Unlike SetCurveColor, this neither checks k nor reports a
    // property change.
    curveColors_[std::size_t(k)] = c;
    ShowCurveColor(k);
}

// ---------------------------------------------------------------- sampling

void TQDChartBase::ValueArrived(int k, double v) {
    // Arrival times use the sampler's clock, so they line up with sample times and the window.
    const double now = sampler_ ? sampler_->ElapsedSeconds() : 0;
    auto& first = firstValueAt_[std::size_t(k)];
    if (first.load(std::memory_order_relaxed) == kNever) first.store(now);
    // The acquire pairs with the release store in StreamStart, so a thread that sees everyValue_
    // set also sees queue_.
    if (everyValue_.load(std::memory_order_acquire)) {
        seen_.store(true);
        queue_->Push(TTimedValue{now, v, std::uint32_t(k)});
        MarkChanged();
        return;
    }
    // exchange returns the old flag, so only the first value wakes a sleeping sampler. Later
    // values leave their input's Value for the sampler to read.
    if (seen_.exchange(true)) return;
    // Under the hub lock: the sampler takes it too, but never while it waits to be woken.
    if (sampler_) sampler_->Wake();
}

bool TQDChartBase::Sample(std::int64_t elapsedMs) {
    // Every value comes through the queue: the clock runs, the thread sleeps.
    if (everyValue_.load()) return false;
    // The sampled time grows by the period of the running recording: 50 samples at 0.2 s give 10
    // s, even if SamplePeriod is changed meanwhile.
    SampledTime.store(SampledTime.load() + activePeriod_.load());
    // The sample is stamped in seconds: an elapsed time of 1500 ms gives 1.5.
    TSample s{double(elapsedMs) / 1000.0, {}};
    bool any = false;
    {
        std::lock_guard lock(Terminal->HubLock);
        // Nothing before the chart's first value; then each curve from its own first value
        // on. The curves that one command reaches start together, though each is stamped a
        // moment after the other.
        double first = kNever;
        for (const auto& at : firstValueAt_)
            first = std::min(first, at.load());
        for (std::size_t k = 0; k < Inputs.size() && k < s.Values.size(); ++k) {
            // A curve gets its input's value only once its own first value has come and the sample
            // is not before the chart's earliest one. Otherwise the slot holds NaN.
            const bool has = s.Time >= first && firstValueAt_[k].load() != kNever;
            s.Values[k] = has ? Inputs[k]->Value : std::numeric_limits<double>::quiet_NaN();
            any = any || has;
        }
    }
    // Nothing to store before the first value: the thread sleeps until it comes, then
    // catches up.
    if (!any) return seen_.load();
    {
        std::lock_guard lock(bufferLock_);
        int& count = counts_[std::size_t(writing_)];
        // A full buffer of 100 records drops the new sample and counts it in lost_, rather than
        // overwriting a record the display has not yet taken.
        if (count < kBufferRecords)
            buffers_[std::size_t(writing_)][std::size_t(count++)] = s;
        else
            lost_.fetch_add(1);
    }
    MarkChanged();
    return true;
}

bool TQDChartBase::Drain() {
    bool drained = false;
    if (queue_)
        drained = queue_->Drain([this](const TTimedValue& v) {
            Chart->Series(int(v.Curve)).Points.Append(v.Time, v.Value);
        }) > 0;
    int taken;
    int count;
    {
        std::lock_guard lock(bufferLock_);
        // The buffers are switched under the lock, so the sampler moves to the other buffer and
        // this one can be read without the lock.
        taken = writing_;
        count = counts_[std::size_t(taken)];
        if (count == 0) return drained;
        writing_ = 1 - writing_;
    }
    // The sampler writes the other buffer now.
    for (const TSample& s : std::span(buffers_[std::size_t(taken)]).first(std::size_t(count)))
        for (int k = 0; k < curves_; ++k)
            Chart->Series(k).Points.Append(s.Time, s.Values[std::size_t(k)]);
    {
        std::lock_guard lock(bufferLock_);
        // counts_ is also read by the sampler, so the count is cleared under the same lock, and
        // only after every sample has been appended.
        counts_[std::size_t(taken)] = 0;
    }
    return true;
}

double TQDChartBase::RecordedTime() const {
    // When every value is kept the sampler only keeps the clock, so the clock is the recorded
    // time; otherwise it is the sum of the periods.
    return everyValue_.load() ? sampler_->ElapsedSeconds() : SampledTime.load();
}

void TQDChartBase::UpdateDisplay() {
    TQDElement::UpdateDisplay();
    // The first value, or the first after a quiet spell: smooth frames again.
    if (seen_.load() && (!seenShown_ || !SmoothTimer().isActive())) {
        seenShown_ = true;
        UpdateSmoothTimer();
    }
    if (!Drain()) return;
    // Smooth frames move the window themselves while streaming; otherwise it moves on by pages
    // here.
    if (!(smoothCharts && streaming_)) window_.Advance(RecordedTime(), Chart->Zoomed());
    ShowExtent();
    Chart->update();
}

bool TQDChartBase::SmoothFrame() {
    if (!seenShown_ || !streaming_) return false;
    const bool drained = Drain();
    // Every value kept and none came: nothing is drawn, the window waits for the next.
    if (!drained && everyValue_.load()) return false;
    // The window follows the live clock, not the last sample, so it keeps moving between samples.
    const bool moved = window_.Follow(double(sampler_->Elapsed()) / 1000.0);
    if (moved) ShowExtent();
    if (drained || moved) Chart->update();
    return drained || moved;
}

void TQDChartBase::ResetDisplay() {
    // UpdateDisplay drains what was buffered before the clear, so old samples do not turn up after
    // it.
    sampler_->Reset();
    UpdateDisplay();
    Chart->ClearPoints();
    // A curve that had a value has it from the new start on.
    for (auto& at : firstValueAt_)
        if (at.load() != kNever) at.store(0);
    SampledTime.store(0);
    window_.Configure(ScaleTMin, ScaleTMax);
    Chart->Unzoom();
    ShowExtent();
}

void TQDChartBase::StreamStart() {
    // The period is taken now, so changing SamplePeriod during a recording changes nothing until
    // the next start.
    activePeriod_.store(SamplePeriod);
    // The queue is made once and kept, because a receive thread may still be pushing into it.
    if (Sampling == smEveryValue && !queue_) queue_ = std::make_unique<TValueQueue>(kQueueBlocks);
    everyValue_.store(Sampling == smEveryValue, std::memory_order_release);
    // The period is converted to milliseconds: 0.2 s becomes 200 ms.
    sampler_->SetInterval(std::int32_t(std::lround(SamplePeriod * 1000)));
    sampler_->SetRunning(true);
    streaming_ = true;
    UpdateSmoothTimer();
}

void TQDChartBase::StreamStop() {
    everyValue_.store(false);
    sampler_->SetRunning(false);
    streaming_ = false;
    UpdateSmoothTimer();
    // The last samples are drawn now, not at the next connection.
    if (seen_.load()) UpdateDisplay();
}

bool TQDChartBase::SmoothCharts() {
    return smoothCharts;
}

int TQDChartBase::MemoryBudgetMB() {
    return budgetMB;
}

void TQDChartBase::SetMemoryBudgetMB(int mb) {
    // The budget is clamped to 4 to 4096 MB: asking for 1 gives 4. Every chart then resizes its
    // series.
    budgetMB = std::clamp(mb, kMinBudgetMB, kMaxBudgetMB);
    for (TQDChartBase* c : All())
        c->ApplyBudget();
}

void TQDChartBase::ApplyBudget() {
    // MB are converted to bytes and shared among the series: 64 MB is 67108864 bytes, or 33554432
    // per series with two curves.
    const std::size_t bytes = std::size_t(budgetMB) << 20;
    for (int k = 0; k < Chart->SeriesCount(); ++k)
        Chart->Series(k).Points.SetBudget(bytes / std::size_t(Chart->SeriesCount()));
}

void TQDChartBase::SetSmoothCharts(bool on) {
    if (smoothCharts == on) return;
    smoothCharts = on;
    // Back to pages: the page that holds the time reached.
    if (!on)
        for (TQDChartBase* c : All()) {
            c->window_.AlignToPage(c->SampledTime.load());
            c->ShowExtent();
        }
    UpdateSmoothTimer();
}

void TQDChartBase::UpdateSmoothTimer() {
    QTimer& timer = SmoothTimer();
    // The timeout handler is connected once, however often this runs.
    static bool connected = false;
    if (!connected) {
        QObject::connect(&timer, &QTimer::timeout, [] {
            bool drew = false;
            for (TQDChartBase* c : All())
                drew = c->SmoothFrame() || drew;
            // At 33 ms a frame, more than 30 idle frames in a row stop the timer after about one
            // second of nothing new.
            quietFrames = drew ? 0 : quietFrames + 1;
            // Idle: no frames until a value comes (UpdateDisplay starts them again).
            if (quietFrames > kQuietFrames) SmoothTimer().stop();
        });
        connected = true;
    }
    // Frames only for charts that have something to show.
    const bool any = smoothCharts && std::any_of(All().begin(), All().end(), [](TQDChartBase* c) {
                         return c->streaming_ && c->seenShown_;
                     });
    if (any && !timer.isActive()) {
        // The idle count is reset on start, or an old count could stop the timer at once.
        quietFrames = 0;
        timer.start();
    }
    if (!any && timer.isActive()) timer.stop();
}

// ---------------------------------------------------------------- look

void TQDChartBase::ShowExtent() {
    Chart->SetTimeOrigin(ScaleTMin);
    Chart->SetExtent(TChartExtent{window_.Min(), window_.Max(), ScaleYMin, ScaleYMax});
}

void TQDChartBase::ShowCurveColor(int k) {
    Chart->SetSeriesColor(k, QColorOf(curveColors_[std::size_t(k)]));
}

std::string TQDChartBase::NameAndUnit() const {
    std::string caption;
    if (ShowName) caption = Denom;
    // With Denom "Temp" and UnitText "°C", the caption is "Temp", the sunitin text, then "°C". A
    // unit without its flag, or an empty unit, adds nothing.
    if (ShowUnit && !UnitText.empty()) caption += uqdcontrols::sunitin.StdString() + UnitText;
    return caption;
}

void TQDChartBase::UpdateCaptions() {
    const std::optional<std::string> caption = CaptionText();
    if (!caption) {
        CaptionHeight = 0;
        CaptionLabel->hide();
    } else {
        CaptionLabel->setText(QString::fromStdString(*caption));
        // "Qg" is measured so the height covers both ascenders and descenders.
        CaptionHeight =
            QFontMetrics(CaptionLabel->font()).boundingRect(QStringLiteral("Qg")).height();
        CaptionLabel->resize(CaptionLabel->width(), CaptionHeight);
        CaptionLabel->show();
    }
    PanelResize();
}

void TQDChartBase::PanelResize() {
    const int w = FrameWidth;
    const int inner = std::max(0, width() - 2 * w);
    // With FrameWidth 1, width 300 and CaptionHeight h: inner is 298, the label sits at (7, 4) and
    // is 292 wide, and the chart starts at y = h + 6 and is 194 - h high.
    CaptionLabel->setGeometry(w + 6, w + 3, std::max(0, inner - 6), CaptionHeight);
    if (CaptionHeight == 0)
        Chart->setGeometry(w, w, inner, std::max(0, height() - 2 * w));
    else
        Chart->setGeometry(w, w + CaptionHeight + 5, inner,
                           std::max(0, height() - 2 * w - CaptionHeight - 6));
}

void TQDChartBase::SetBckGndColor(std::uint32_t& c) {
    Chart->SetSurroundColor(QColorOf(c));
    TQDElement::SetBckGndColor(c);
}

// ---------------------------------------------------------------- accessors

void TQDChartBase::SetUnitText(std::string& s) {
    // The unit is cut to its first 10 bytes.
    UnitText = s.substr(0, kMaxUnitLength);
    UpdateCaptions();
    PropertyChanged();
}

void TQDChartBase::CaptionChanged() {
    UpdateCaptions();
    PropertyChanged();
}

std::uint32_t TQDChartBase::CurveColor(int k) const {
    // A curve index out of range gives 0.
    return k >= 0 && k < curves_ ? curveColors_[std::size_t(k)] : 0;
}

void TQDChartBase::SetCurveColor(int k, std::uint32_t& c) {
    if (k < 0 || k >= curves_) return;
    curveColors_[std::size_t(k)] = c;
    ShowCurveColor(k);
    PropertyChanged();
}

void TQDChartBase::SetSampling(std::int32_t& v) {
    // Takes effect at the next connection.
    Sampling = v == smEveryValue ? smEveryValue : smPeriod;
    PropertyChanged();
}

void TQDChartBase::SetSamplePeriod(double& v) {
    // NaN becomes the minimum, and other values are clamped to 0.01 to 60 seconds: 100 gives 60.
    SamplePeriod = std::isnan(v) ? kMinPeriod : std::clamp(v, kMinPeriod, kMaxPeriod);
    PropertyChanged();
}

void TQDChartBase::SetScaleTMin(double& v) {
    if (!std::isfinite(v)) return;
    // A minimum not below the maximum pushes the maximum up by the old span: with 0 to 20, setting
    // 30 gives 30 to 50. The negated comparison also takes this branch when ScaleTMax is NaN.
    if (!(v < ScaleTMax)) ScaleTMax = v + TimeSpan;
    ScaleTMin = v;
    TimeSpan = ScaleTMax - ScaleTMin;
    window_.Configure(ScaleTMin, ScaleTMax);
    ShowExtent();
    PropertyChanged();
}

void TQDChartBase::SetScaleTMax(double& v) {
    if (!std::isfinite(v)) return;
    // A maximum not above the minimum pulls the minimum down by the old span: with 0 to 20,
    // setting -5 gives -25 to -5.
    if (!(v > ScaleTMin)) ScaleTMin = v - TimeSpan;
    ScaleTMax = v;
    TimeSpan = ScaleTMax - ScaleTMin;
    window_.Configure(ScaleTMin, ScaleTMax);
    ShowExtent();
    PropertyChanged();
}

void TQDChartBase::SetScaleYMin(double& v) {
    if (!std::isfinite(v)) return;
    // The value scale keeps its span the same way: with 0 to 10, setting 12 gives 12 to 22.
    if (!(v < ScaleYMax)) ScaleYMax = v + ValueSpan;
    ScaleYMin = v;
    ValueSpan = ScaleYMax - ScaleYMin;
    ShowExtent();
    PropertyChanged();
}

void TQDChartBase::SetScaleYMax(double& v) {
    if (!std::isfinite(v)) return;
    if (!(v > ScaleYMin)) ScaleYMin = v - ValueSpan;
    ScaleYMax = v;
    ValueSpan = ScaleYMax - ScaleYMin;
    ShowExtent();
    PropertyChanged();
}

void TQDChartBase::SetTimeDivisions(int& v) {
    // Only the time divisions change; the value divisions are passed back unchanged.
    Chart->SetDivisions(v, Chart->ValueDivisions());
    PropertyChanged();
}

void TQDChartBase::SetValueDivisions(int& v) {
    Chart->SetDivisions(Chart->TimeDivisions(), v);
    PropertyChanged();
}

void TQDChartBase::SetPlotColor(std::uint32_t& c) {
    plotColor_ = c;
    Chart->SetPlotColor(QColorOf(c));
    PropertyChanged();
}

void TQDChartBase::SetChartFont(TFontSpec& f) {
    // The caption is rebuilt, since its height comes from the new font.
    Font.Set(f);
    UpdateCaptions();
    PropertyChanged();
}
