// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uChartWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace chartwindow {

void AxisMarks(double min, double max, double origin, double step, std::vector<double>& marks) {
    marks.clear();
    if (!(step > 0) || !std::isfinite(min) || !std::isfinite(max) || !std::isfinite(origin) ||
        min > max)
        return;
    // A hair of the step, so that a mark on an end computed with rounding still counts.
    const double hair = step * 1e-9;
    const double first = std::ceil((min - origin - hair) / step);
    const double last = std::floor((max - origin + hair) / step);
    if (!(last - first < double(kMaxMarks))) return;
    // Counted in integers: above 2^53 a double k + 1 is k again, and the loop would not end.
    const int count = int(last - first) + 1;
    for (int i = 0; i < count; ++i) {
        double v = origin + (first + i) * step;
        // Marks near zero are zero, not a rounding residue such as 3.5E-15.
        if (std::fabs(v) < hair) v = 0;
        // Far from zero a step below the spacing of doubles gives one value many times.
        if (!marks.empty() && v <= marks.back()) continue;
        marks.push_back(v);
    }
}

double NiceStep(double rough) {
    if (!(rough > 0) || !std::isfinite(rough)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough * (1 - 1e-12)) return m * power;
    return 10 * power;
}

int MarkDecimals(std::span<const double> marks) {
    int decimals = 0;
    for (double v : marks) {
        if (!std::isfinite(v)) continue;
        double scaled = std::fabs(v);
        int d = 0;
        // Exact enough: within a millionth of a unit of the last place kept.
        while (d < kMaxMarkDecimals &&
               std::fabs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, scaled * 1e-9)) {
            scaled *= 10;
            ++d;
        }
        decimals = std::max(decimals, d);
    }
    return decimals;
}

std::string MarkText(double v, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxMarkDecimals);
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return std::string();
    std::string text(buffer, end);
    // "-0" and "-0.00" are zero.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

} // namespace chartwindow

// ---------------------------------------------------------------- time window

void TTimeWindow::Configure(double min, double max) {
    configMin_ = min_ = min;
    configMax_ = max_ = max;
    pendingShift_ = 0;
}

bool TTimeWindow::MoveTo(double min) {
    if (min == min_) return false;
    max_ = min + (max_ - min_);
    min_ = min;
    return true;
}

bool TTimeWindow::Advance(double sampled, bool zoomed) {
    const double span = Span();
    if (zoomed) {
        if (max_ + pendingShift_ < sampled) pendingShift_ += span;
        return false;
    }
    bool moved = false;
    if (pendingShift_ > 0) {
        moved = MoveTo(min_ + pendingShift_);
        pendingShift_ = 0;
    }
    if (max_ < sampled) moved = MoveTo(min_ + span) || moved;
    return moved;
}

bool TTimeWindow::Follow(double time) {
    pendingShift_ = 0;
    const double span = Span();
    if (!(time > configMax_)) {
        const bool moved = min_ != configMin_ || max_ != configMax_;
        min_ = configMin_;
        max_ = configMax_;
        return moved;
    }
    const bool moved = min_ != time - span || max_ != time;
    min_ = time - span;
    max_ = time;
    return moved;
}

void TTimeWindow::AlignToPage(double time) {
    const double span = Span();
    pendingShift_ = 0;
    min_ = configMin_;
    max_ = configMax_;
    if (!(time > configMax_) || !(span > 0)) return;
    const double pages = std::ceil((time - configMax_) / span);
    min_ = configMin_ + pages * span;
    max_ = configMax_ + pages * span;
}
