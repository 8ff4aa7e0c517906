// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uScaleMath.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace scalemath {

// At least 1, so every later division by the count is defined.
int DivisionCount(int n) {
    return std::clamp(n, 1, kMaxDivisions);
}

int DecimalCount(int n) {
    return std::clamp(n, 0, kMaxDecimals);
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -0.5 gives 0; NaN gives 0 and values
// past the int range saturate.
int RoundEven(double v) {
    if (std::isnan(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    const double below = std::floor(v);
    const double fraction = v - below;
    double r = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0)) r = below + 1;
    return int(r);
}

double ClampPos(double p) {
    if (std::isnan(p)) return 0;
    return std::clamp(p, 0.0, 1.0);
}

// Not clamped: min 10, max 20 and v 25 give 1.5; an empty range gives 0 rather than a division by
// zero.
double ValueToPos(double v, double min, double max) {
    if (max == min) return 0;
    return (v - min) / (max - min);
}

double PosToValue(double p, double min, double max) {
    return min + (max - min) * p;
}

double SnapToSteps(double p, int steps) {
    const int n = DivisionCount(steps);
    // p 0.37 with 4 steps gives 1.48, rounded to 1, so 0.25; p 0.375 gives 1.5, which rounds even
    // to 2, so 0.5.
    return RoundEven(n * ClampPos(p)) / double(n);
}

TSpan ScaleSpan(int length) {
    // length 100 gives 12 and 87; the product is taken in long long so a large length cannot
    // overflow.
    return {length / 8, int(7LL * length / 8)};
}

int PixelOf(const TSpan& span, double pos, bool fromEnd) {
    // fromEnd counts back from End, otherwise forward from Start; long long keeps the sum from
    // overflowing before the clamp.
    const long long along = RoundEven(span.Length() * pos);
    const long long pixel = fromEnd ? span.End - along : span.Start + along;
    return int(std::clamp<long long>(pixel, INT_MIN, INT_MAX));
}

double FractionAt(const TSpan& span, int pixel, bool fromEnd) {
    const int length = span.Length();
    // A zero-length span gives 0 instead of dividing by zero.
    if (length == 0) return 0;
    return double(fromEnd ? span.End - pixel : pixel - span.Start) / length;
}

void ScaleTicks(const TSpan& span, int spacing, int subSpacing, std::vector<TTick>& out) {
    out.clear();
    const long long n = DivisionCount(spacing);
    const long long m = DivisionCount(subSpacing);
    const long long length = span.Length();
    // Each tick is placed from i and j directly rather than by adding steps, so truncation does
    // not pile up: Start 0, length 100, spacing 4 and subSpacing 2 give majors 0, 25, 50, 75 and
    // minors 12, 37, 62, 87, then a last major at End.
    for (long long i = 0; i < n; ++i) {
        const int x = int(span.Start + length * i / n);
        out.push_back({x, true});
        for (long long j = 1; j < m; ++j)
            out.push_back({int(x + length * j / n / m), false});
    }
    out.push_back({span.End, true});
}

int PenWidth(double thickness, int limit) {
    // At least 1 pixel and at most limit, or 1 when limit is below 1: thickness 2.5 gives 2.
    return std::clamp(RoundEven(thickness), 1, std::max(1, limit));
}

int NeedleReach(double thickness, int limit) {
    // thickness 3 gives 2, 4 gives 3 and 0 gives 1.
    return (std::clamp(RoundEven(thickness), 0, std::max(0, limit)) + 2) / 2;
}

int PenStart(int pos, int width) {
    // Centres the pen on pos: width 3 at 10 starts at 9 and covers 9 to 11; width 4 starts at 8.
    return pos - width / 2;
}

std::uint32_t BlendColor(std::uint32_t c1, std::uint32_t c2, double t) {
    t = std::isnan(t) ? 0 : std::clamp(t, 0.0, 1.0);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = double((c1 >> shift) & 0xFF);
        const double b = double((c2 >> shift) & 0xFF);
        // t weights c1, so t 1 gives c1 and t 0 gives c2; each of the three low bytes is
        // truncated, so 255 and 0 at 0.5 give 127, and the top byte of the result is always 0.
        out |= std::uint32_t(a * t + b * (1 - t)) << shift;
    }
    return out;
}

void ScaleLabelValues(double min, double max, int spacing, std::vector<double>& out) {
    const int n = DivisionCount(spacing);
    const double step = (max - min) / n;
    // n + 1 values; summing the step can leave the last one slightly off max, as min 0, max 1 and
    // spacing 10 add 0.1 ten times.
    out.assign(std::size_t(n) + 1, min);
    double v = min;
    for (int i = 1; i <= n; ++i) {
        v += step; // accumulated, as the labels were always counted
        out[std::size_t(i)] = v;
    }
}

void PlaceScaleLabels(int origin, int span, int spacing, int dir, bool vertical,
                      std::span<const int> extents, std::vector<TLabelPlace>& out) {
    const int n = DivisionCount(spacing);
    const auto extent = [&](int i) {
        // A label without an extent counts as 0 wide.
        return std::size_t(i) < extents.size() ? extents[std::size_t(i)] : 0;
    };
    out.assign(std::size_t(n) + 1, TLabelPlace{});
    out[0] = {true, origin};
    int lastPos = origin;
    int lastExtent = extent(0);
    int lastShown = 0;
    for (int i = 1; i <= n; ++i) {
        const int pos = origin + dir * int(1LL * i * span / n);
        // The origin label is always shown, a later one only when its distance from the last shown
        // exceeds need, for horizontal labels half of both extents plus 5: origin 0, dir 1, span
        // 100, spacing 4 and extents of 30 give need 35, so 50 and 100 are shown, 25 and 75 not.
        const int need = vertical ? extent(i) : (extent(i) + lastExtent + 10) / 2;
        out[std::size_t(i)].Centre = pos;
        if (need >= dir * (pos - lastPos)) continue;
        out[std::size_t(i)].Shown = true;
        lastPos = pos;
        lastExtent = extent(i);
        lastShown = i;
    }
    // A hidden end label takes the place of the last shown one, unless only the origin was shown.
    if (!out[std::size_t(n)].Shown && lastShown != 0) {
        out[std::size_t(lastShown)].Shown = false;
        out[std::size_t(n)].Shown = true;
    }
}

void BarSegments(int start, int end, int qty, int gap, std::vector<TSegment>& out) {
    out.clear();
    const int n = DivisionCount(qty);
    // room is what the n - 1 gaps leave, and its remainder goes one pixel each to the first
    // segments: start 0, end 101, qty 3 and gap 5 give room 91, so segments of 31, 30 and 30 at 0,
    // 36 and 71.
    const long long room = 1LL * end - start - 1LL * gap * (n - 1);
    const int length = int(room / n);
    const int extra = int(room % n);
    long long x = start;
    for (int k = 0; k < n; ++k) {
        const int l = length + (k < extra ? 1 : 0);
        out.push_back({int(std::clamp<long long>(x, INT_MIN, INT_MAX)), l});
        x += l + gap;
    }
}

int LitSegments(int qty, double level) {
    // qty 10 at level 0.25 gives 2.5, which rounds even to 2.
    return RoundEven(DivisionCount(qty) * ClampPos(level));
}

bool EndLabelsFit(int length, int clearance, int first, int second, int gap) {
    // The sum is taken in long long so it cannot overflow: length 100, clearance 10, labels of 30
    // and 30 and gap 20 leave exactly 0, which fits.
    return 1LL * length - 2LL * clearance - first - second - gap >= 0;
}

} // namespace scalemath
