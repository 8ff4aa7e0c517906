// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of scales and bars, apart from any drawing: where a value sits on a
// scale, how a dragged position snaps to steps, where ticks, scale labels and bar
// segments go, and which labels would collide. Integer divisions truncate toward zero
// and roundings go to the nearest integer with halves to the even neighbour, so the
// same sizes always give the same pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace scalemath {

// Counts of divisions, steps and segments: less than one would divide by zero, and
// more than this only adds ticks on top of each other.
inline constexpr int kMaxDivisions = 1000;
// The most decimal places a number text can carry: 15 significant digits, written
// without exponent down to 1E-4, so with at most three zeros after the point.
inline constexpr int kMaxDecimals = 18;

// A count as the drawing and snapping use it: at least 1, at most kMaxDivisions.
int DivisionCount(int n);
// Decimal places between 0 and kMaxDecimals.
int DecimalCount(int n);

// To the nearest integer, halves to the even neighbour; NaN gives 0, the rest is held
// to the int range.
int RoundEven(double v);

// A position as a fraction of the scale: NaN becomes 0, the rest is held to [0, 1].
double ClampPos(double p);
// Where a value lies on a scale from min to max (not clamped). A scale without range
// puts every value at its start.
double ValueToPos(double v, double min, double max);
double PosToValue(double p, double min, double max);
// A clamped position moved to the nearest of `steps` equal steps.
double SnapToSteps(double p, int steps);

// The stretch of pixels along a scale's long side that its values cover.
struct TSpan {
    int Start = 0;
    int End = 0;
    int Length() const { return End - Start; }
    friend bool operator==(const TSpan&, const TSpan&) = default;
};

// A scale over a side of `length` pixels keeps an eighth free at each end.
TSpan ScaleSpan(int length);
// The pixel of a position on the span: from its start, or from its end for a scale
// whose values grow upwards.
int PixelOf(const TSpan& span, double pos, bool fromEnd);
// The position a pixel stands for (not clamped). An empty span gives 0.
double FractionAt(const TSpan& span, int pixel, bool fromEnd);

struct TTick {
    int Pos;
    bool Major;
    friend bool operator==(const TTick&, const TTick&) = default;
};
// The ticks of a span: `spacing` major divisions of `subSpacing` minor ones each, in
// drawing order (each major tick followed by its minor ones, the last major tick at
// the span's end).
void ScaleTicks(const TSpan& span, int spacing, int subSpacing, std::vector<TTick>& out);

// Pen width in pixels of a thickness: rounded, at least 1, at most `limit`.
int PenWidth(double thickness, int limit);
// A needle band reaches this many pixels to each side of its centre.
int NeedleReach(double thickness, int limit);
// The first pixel of a line `width` pixels wide centred on `pos`.
int PenStart(int pos, int width);

// c1 with weight t (held to [0, 1]) and c2 with 1 - t, per colour byte, cut to an
// integer. Colours hold red in the lowest byte.
std::uint32_t BlendColor(std::uint32_t c1, std::uint32_t c2, double t);

// The values at the major ticks, from min by equal steps, as they add up.
void ScaleLabelValues(double min, double max, int spacing, std::vector<double>& out);

// Where the label of each major tick goes on the scale, and whether it is shown.
struct TLabelPlace {
    bool Shown = false;
    int Centre = 0;
    friend bool operator==(const TLabelPlace&, const TLabelPlace&) = default;
};
// Places spacing + 1 labels along a span of `span` pixels: the first at `origin`, the
// others `dir` (+1 or -1) further each. extents[i] is label i's size along the scale.
// A label too close to the last one shown is skipped: along a horizontal scale when
// half their widths and 5 pixels each reach the distance between them, along a
// vertical one when the text height does. If the end label had to be skipped, it
// takes the place of the last one shown, so the end is always labelled when another
// label besides the first is.
void PlaceScaleLabels(int origin, int span, int spacing, int dir, bool vertical,
                      std::span<const int> extents, std::vector<TLabelPlace>& out);

// One bar segment along the bar: its first pixel and its length.
struct TSegment {
    int Start;
    int Length;
    friend bool operator==(const TSegment&, const TSegment&) = default;
};
// `qty` segments from start to end with `gap` pixels between them, in order from
// start. The pixels that do not divide evenly go one each to the first segments.
void BarSegments(int start, int end, int qty, int gap, std::vector<TSegment>& out);
// How many of `qty` segments a level lights.
int LitSegments(int qty, double level);

// Whether two end labels of sizes `first` and `second` fit along `length` pixels that
// keep `clearance` free at both ends and `gap` between the labels.
bool EndLabelsFit(int length, int clearance, int first, int second, int gap);

} // namespace scalemath
