// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uQuickView.h"

#include "app/uHubGui.h"
#include "app/uPage.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDRemoteLabel.h"
#include "ports/uPorts.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"

#include <algorithm>
#include <cmath>

namespace uquickview {
TText squickview{"uquickview.squickview", "Schnellansicht"};
TText ssheetname{"uquickview.ssheetname", "Schnellansicht"};
} // namespace uquickview

namespace {
constexpr int kPollMs = 200;
constexpr int kGap = 10;
constexpr int kDisplayWidth = 170;
constexpr int kDisplayHeight = 64;

std::string CaptionOf(const TQuickChannel& c) {
    return c.Name.empty() ? "#" + std::to_string(c.Channel) : c.Name;
}

// The axis bound for values up to value: twice it, so a value that grows stays in view,
// rounded up to 1, 2, 2.5 or 5 times a power of ten, so the axis reads in round numbers.
double AxisBound(double value) {
    if (!(value > 0)) return 0;
    const double wanted = 2 * value;
    const double step = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * step >= wanted * (1 - 1e-12)) return m * step;
    return 10 * step;
}
} // namespace

TQuickView::TQuickView(TPageHost& host) : host_(host) {
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &TQuickView::Poll);
}

void TQuickView::Request() {
    waitedMs_ = 0;
    gatheredMs_ = 0;
    if (!Terminal->Connected()) host_.HubGui().Connect();
    if (!Terminal->Connected()) return;
    if (!Terminal->ChannelsSeen().empty()) {
        BuildNow();
        return;
    }
    timer_.start();
}

void TQuickView::Poll() {
    waitedMs_ += kPollMs;
    if (!Terminal->Connected() || waitedMs_ > kGiveUpMs) {
        timer_.stop();
        return;
    }
    if (Terminal->ChannelsSeen().empty()) return;
    gatheredMs_ += kPollMs;
    if (gatheredMs_ < kGatherMs) return;
    timer_.stop();
    BuildNow();
}

void TQuickView::BuildNow() {
    std::vector<TQuickChannel> channels;
    for (int c : Terminal->ChannelsSeen()) {
        std::lock_guard lock(Terminal->HubLock);
        // A channel counts as text by its last command: one that once had a text and now
        // gets numbers is a number channel.
        channels.push_back({c, ProgramPorts().ChannelName(c), Terminal->Channel(c).TextLast});
    }
    TRunSheet* sheets = host_.Worksheets();
    if (!sheets) return;
    // Instruments are compiled while disconnected; the values stay in their channels.
    host_.HubGui().Disconnect();
    TSheet* sheet = sheets->LoadTarget();
    if (!sheet) return;
    std::string name = uquickview::ssheetname.StdString();
    sheet->SetName(name);
    TSheet::SetCurrent(sheet);
    Build(channels, sheet->width(), sheet->height());
    sheets->RunMode();
    TQDElement::CompileAll();
    host_.HubGui().Connect();
}

void TQuickView::Build(const std::vector<TQuickChannel>& channels, int width, int height) {
    if (channels.empty()) return;
    width = std::max(width, 2 * kDisplayWidth + 3 * kGap);
    height = std::max(height, 300);
    // The displays fill rows at the bottom; the charts of the numbers share the room above.
    std::vector<const TQuickChannel*> numbers;
    for (const TQuickChannel& c : channels)
        if (!c.Text) numbers.push_back(&c);
    const int perRow = std::max(1, (width - kGap) / (kDisplayWidth + kGap));
    const int displayRows = (int(channels.size()) + perRow - 1) / perRow;
    const int displayWidth = (width - kGap) / std::min<int>(perRow, int(channels.size())) - kGap;
    const int displaysTop = height - displayRows * (kDisplayHeight + kGap);
    const int charts = (int(numbers.size()) + kCurvesPerChart - 1) / kCurvesPerChart;
    const int chartColumns = charts > 2 ? 2 : 1;
    const int chartRows = std::max(1, (charts + chartColumns - 1) / chartColumns);
    const int chartWidth = (width - kGap) / chartColumns - kGap;
    const int chartHeight = std::max(40, (displaysTop - kGap) / chartRows - kGap);

    for (int c = 0; c < charts; ++c) {
        auto* chart = new TQDMultiTimeChart(TSheet::Current());
        chart->setGeometry(kGap + (c % chartColumns) * (chartWidth + kGap),
                           kGap + (c / chartColumns) * (chartHeight + kGap), chartWidth,
                           chartHeight);
        std::string caption;
        // The value axis spans the values the channels hold now, with room to grow.
        double low = 0, high = 0;
        for (int k = 0; k < kCurvesPerChart; ++k) {
            const std::size_t i = std::size_t(c * kCurvesPerChart + k);
            if (i >= numbers.size()) break;
            const double v = Terminal->Value(numbers[i]->Channel);
            if (!std::isfinite(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        double yMin = low < 0 ? -AxisBound(-low) : 0.0, yMax = AxisBound(high);
        if (yMin == yMax) yMax = 1;
        chart->SetScaleYMin(yMin);
        chart->SetScaleYMax(yMax);
        for (int k = 0; k < kCurvesPerChart; ++k) {
            const std::size_t i = std::size_t(c * kCurvesPerChart + k);
            bool shown = i < numbers.size();
            std::string source = shown ? "#" + std::to_string(numbers[i]->Channel) : "";
            chart->SetCurveSource(k, source);
            chart->SetSourceActive(k, shown);
            if (shown) caption += (caption.empty() ? "" : ", ") + CaptionOf(*numbers[i]);
        }
        chart->ShowName = true;
        chart->SetDenom(caption);
    }
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const TQuickChannel& channel = channels[i];
        // A text field shows in a remote label, which has no caption; the name stays its name.
        TQDElement* display = nullptr;
        if (channel.Text)
            display = new TQDRemoteLabel(TSheet::Current());
        else
            display = new TQDNumericDisp(TSheet::Current());
        const int row = int(i) / perRow, column = int(i) % perRow;
        display->setGeometry(kGap + column * (displayWidth + kGap),
                             displaysTop + row * (kDisplayHeight + kGap), displayWidth,
                             kDisplayHeight);
        std::string source = "#" + std::to_string(channel.Channel);
        std::string caption = CaptionOf(channel);
        display->SetDenom(caption);
        if (auto* numeric = dynamic_cast<TQDNumericDisp*>(display)) {
            numeric->SetSourceText(source);
            bool show = true;
            numeric->SetShowName(show);
        } else {
            display->SetSourceText(source);
        }
    }
}
