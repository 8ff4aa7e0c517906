// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of a chart's axes apart from any drawing: where the marks of an axis
// go and how they are written, and how the time window of a recording moves on, page by
// page or continuously.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace chartwindow {

// Marks an axis draws at most; a tiny step over a wide range draws no more.
inline constexpr int kMaxMarks = 1000;
// Decimal places a mark text carries at most.
inline constexpr int kMaxMarkDecimals = 6;

// The marks from min to max (both included, within a hair of rounding): every
// origin + k * step. None for a step that is not above zero, and at most kMaxMarks.
void AxisMarks(double min, double max, double origin, double step, std::vector<double>& marks);
// The smallest step of 1, 2 or 5 times a power of ten that is not below rough.
double NiceStep(double rough);
// The decimal places that write every mark exactly enough (at most kMaxMarkDecimals).
int MarkDecimals(std::span<const double> marks);
// A mark as text with that many places: "." as decimal point, never "-0".
std::string MarkText(double v, int decimals);

} // namespace chartwindow

// The time window of a recording. It starts as the configured window; as the recorded
// time passes its end, it moves on by whole window widths (pages), or in the smooth mode
// so that its end follows the time. While the user looks at a zoomed part, pages are
// only counted, and follow when the zoom ends.
class TTimeWindow {
public:
    // The configured window is shown from now on; nothing is deferred.
    void Configure(double min, double max);

    double Min() const { return min_; }
    double Max() const { return max_; }
    double Span() const { return configMax_ - configMin_; }
    double PendingShift() const { return pendingShift_; }

    // The recording reached `sampled` seconds. Zoomed: a page it passed is deferred.
    // Otherwise the deferred pages are applied, then at most one more page when the time
    // lies beyond the window. Returns whether the window moved.
    bool Advance(double sampled, bool zoomed);
    // Smooth mode: the configured window until the time passes its end, then the window
    // that ends at the time. Returns whether the window moved.
    bool Follow(double time);
    // Back from the smooth mode: the page of the configured window's grid that holds the
    // time.
    void AlignToPage(double time);

private:
    bool MoveTo(double min);

    double configMin_ = 0, configMax_ = 20;
    double min_ = 0, max_ = 20;
    double pendingShift_ = 0;
};
