// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of scales and bars: rounding, positions and steps, ticks, the labels
// that make room for each other, and bar segments.
#include "datapath/uScaleMath.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace scalemath;

namespace {

TEST(ScaleMath, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        double v;
        int expected;
    } cases[] = {{2.5, 2},        {3.5, 4},         {-2.5, -2},        {-3.5, -4},
                 {0.5, 0},        {0.49999, 0},     {8.6, 9},          {-0.6, -1},
                 {1e20, INT_MAX}, {-1e20, INT_MIN}, {std::nan(""), 0}, {7.0, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundEven(c.v), c.expected) << c.v;
}

TEST(ScaleMath, CountsBelowOneCountAsOneAndDecimalsStayWhatATextCanCarry) {
    EXPECT_EQ(DivisionCount(0), 1);
    EXPECT_EQ(DivisionCount(-7), 1);
    EXPECT_EQ(DivisionCount(20), 20);
    EXPECT_EQ(DivisionCount(INT_MAX), kMaxDivisions);
    EXPECT_EQ(DecimalCount(-1), 0);
    EXPECT_EQ(DecimalCount(3), 3);
    EXPECT_EQ(DecimalCount(500), kMaxDecimals);
}

struct SnapCase {
    double pos;
    int steps;
    double expected;
};

class SnapTable : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapTable, SnapsAClampedPositionToTheNearestStep) {
    const SnapCase c = GetParam();
    EXPECT_DOUBLE_EQ(SnapToSteps(c.pos, c.steps), c.expected) << c.pos << " in " << c.steps;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapTable,
    ::testing::Values(SnapCase{0.43, 20, 0.45}, // steps of 5 on 0..100: 43 % sends 45
                      SnapCase{0.43, 10, 0.4}, SnapCase{0.025, 20, 0.0}, // half to even
                      SnapCase{0.075, 20, 0.1}, SnapCase{1.7, 20, 1.0}, SnapCase{-0.2, 20, 0.0},
                      SnapCase{std::nan(""), 20, 0.0},
                      // No step count divides by zero.
                      SnapCase{0.43, 0, 0.0}, SnapCase{0.6, -3, 1.0}));

TEST(ScaleMath, ValuesAndPositionsOfAScale) {
    EXPECT_DOUBLE_EQ(ValueToPos(25, 0, 100), 0.25);
    EXPECT_DOUBLE_EQ(ValueToPos(0, -50, 50), 0.5);
    EXPECT_DOUBLE_EQ(ValueToPos(150, 0, 100), 1.5); // held by the needle, not here
    EXPECT_DOUBLE_EQ(ValueToPos(7, 5, 5), 0.0);     // no range: the start
    EXPECT_DOUBLE_EQ(PosToValue(0.45, 0, 100), 45);
    EXPECT_DOUBLE_EQ(PosToValue(0.5, 100, 0), 50); // a scale may run backwards
    EXPECT_EQ(ClampPos(std::nan("")), 0.0);
    EXPECT_EQ(ClampPos(-3), 0.0);
    EXPECT_EQ(ClampPos(2), 1.0);
}

TEST(ScaleMath, PixelsAlongASpanAndBack) {
    const TSpan span = ScaleSpan(188);
    EXPECT_EQ(span, (TSpan{23, 164}));
    EXPECT_EQ(PixelOf(span, 0, false), 23);
    EXPECT_EQ(PixelOf(span, 0.5, false), 93); // 70.5 rounds to 70
    EXPECT_EQ(PixelOf(span, 1, false), 164);
    // A vertical scale grows upwards.
    EXPECT_EQ(PixelOf(span, 0, true), 164);
    EXPECT_EQ(PixelOf(span, 1, true), 23);
    EXPECT_DOUBLE_EQ(FractionAt(span, 94, false), 71.0 / 141);
    EXPECT_DOUBLE_EQ(FractionAt(span, 164, true), 0.0);
    EXPECT_DOUBLE_EQ(FractionAt(span, 10, false), -13.0 / 141);
    EXPECT_EQ(FractionAt(TSpan{5, 5}, 9, false), 0.0);
    EXPECT_EQ(ScaleSpan(-10), (TSpan{-1, -8})); // truncated toward zero
}

TEST(ScaleMath, TicksOfTheDefaultScale) {
    std::vector<TTick> ticks;
    ScaleTicks(ScaleSpan(188), 4, 5, ticks);
    std::vector<int> major, minor;
    for (const TTick& t : ticks)
        (t.Major ? major : minor).push_back(t.Pos);
    EXPECT_EQ(major, (std::vector<int>{23, 58, 93, 128, 164}));
    EXPECT_EQ(minor, (std::vector<int>{30, 37, 44, 51, 65, 72, 79, 86, 100, 107, 114, 121, 135, 142,
                                       149, 156}));
    // Divisions of 0 are one division.
    ScaleTicks(ScaleSpan(188), 0, 0, ticks);
    EXPECT_EQ(ticks, (std::vector<TTick>{{23, true}, {164, true}}));
}

TEST(ScaleMath, PenWidthsAndTheNeedleBand) {
    EXPECT_EQ(PenWidth(3, 100), 3);
    EXPECT_EQ(PenWidth(2.5, 100), 2);
    EXPECT_EQ(PenWidth(0, 100), 1);
    EXPECT_EQ(PenWidth(1e12, 100), 100);
    EXPECT_EQ(PenStart(50, 3), 49);
    EXPECT_EQ(PenStart(50, 2), 49);
    EXPECT_EQ(NeedleReach(3, 100), 2); // a band 5 wide
    EXPECT_EQ(NeedleReach(0, 100), 1);
    EXPECT_EQ(NeedleReach(-8, 100), 1);
    EXPECT_EQ(NeedleReach(1e12, 100), 51);
}

TEST(ScaleMath, BlendCutsEachColourByte) {
    EXPECT_EQ(BlendColor(0x0000FF, 0xFFFFFF, 0.4), 0x9999FFu);
    EXPECT_EQ(BlendColor(0x0080FF, 0x707070, 0.5), 0x3878B7u); // 183.5, 120, 56
    EXPECT_EQ(BlendColor(0x123456, 0xABCDEF, 2.0), 0x123456u);
    EXPECT_EQ(BlendColor(0x123456, 0xABCDEF, -1.0), 0xABCDEFu);
    // Only the colour bytes count.
    EXPECT_EQ(BlendColor(0x20000000, 0x20FFFFFF, 0.5), 0x7F7F7Fu);
}

TEST(ScaleMath, LabelValuesAddUpTheirSteps) {
    std::vector<double> values;
    ScaleLabelValues(0, 100, 4, values);
    EXPECT_EQ(values, (std::vector<double>{0, 25, 50, 75, 100}));
    ScaleLabelValues(10, 20, 0, values);
    EXPECT_EQ(values, (std::vector<double>{10, 20}));
}

struct LabelCase {
    const char* name;
    int origin, span, spacing, dir;
    bool vertical;
    std::vector<int> extents;
    std::vector<bool> shown;
};

class LabelTable : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelTable, SkipsLabelsThatWouldOverlap) {
    const LabelCase c = GetParam();
    std::vector<TLabelPlace> places;
    PlaceScaleLabels(c.origin, c.span, c.spacing, c.dir, c.vertical, c.extents, places);
    ASSERT_EQ(places.size(), c.shown.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].Shown, c.shown[i]) << c.name << " label " << i;
        const int divisions = int(places.size()) - 1;
        EXPECT_EQ(places[i].Centre, c.origin + c.dir * int(i) * c.span / divisions)
            << c.name << " label " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelTable,
    ::testing::Values(
        // 35 pixels apart: labels 20 wide fit ((20 + 20 + 10) / 2 = 25 < 35).
        LabelCase{"roomy", 29, 140, 4, 1, false, {20, 20, 20, 20, 20}, {1, 1, 1, 1, 1}},
        // 30 wide need 35: every other one; the end is shown in its own place.
        LabelCase{"every other", 29, 140, 4, 1, false, {30, 30, 30, 30, 30}, {1, 0, 1, 0, 1}},
        // Only the third fits, and the end label takes its place.
        LabelCase{"end replaces", 0, 90, 3, 1, false, {40, 40, 40, 40}, {1, 0, 0, 1}},
        // Nothing but the first fits: the end stays unlabelled.
        LabelCase{"crowded", 0, 40, 4, 1, false, {60, 60, 60, 60, 60}, {1, 0, 0, 0, 0}},
        // Upwards: the text height against the distance.
        LabelCase{"vertical", 100, 60, 4, -1, true, {14, 14, 14, 14, 14}, {1, 1, 1, 1, 1}},
        LabelCase{"vertical tight", 100, 60, 4, -1, true, {15, 15, 15, 15, 15}, {1, 0, 1, 0, 1}},
        LabelCase{"no division", 0, 100, 0, 1, false, {10, 10}, {1, 1}}),
    [](const ::testing::TestParamInfo<LabelCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(ScaleMath, SegmentsOfTheDefaultBar) {
    std::vector<TSegment> segments;
    // A bar 88 high with 5 pixels kept free at each end: 78 pixels, 10 segments, gaps 2.
    BarSegments(5, 83, 10, 2, segments);
    ASSERT_EQ(segments.size(), 10u);
    for (std::size_t k = 0; k < segments.size(); ++k)
        EXPECT_EQ(segments[k], (TSegment{int(5 + 8 * k), 6})) << k;
}

TEST(ScaleMath, LeftOverPixelsGoToTheFirstSegments) {
    std::vector<TSegment> segments;
    BarSegments(0, 21, 4, 1, segments); // 18 pixels: 5, 5, 4, 4
    EXPECT_EQ(segments, (std::vector<TSegment>{{0, 5}, {6, 5}, {12, 4}, {17, 4}}));
    BarSegments(3, 50, 0, 2, segments); // no count: one segment over all
    EXPECT_EQ(segments, (std::vector<TSegment>{{3, 47}}));
    BarSegments(0, 10, 4, 5, segments); // too small: nothing to draw, nothing broken
    ASSERT_EQ(segments.size(), 4u);
    for (const TSegment& s : segments)
        EXPECT_LE(s.Length, 0);
}

TEST(ScaleMath, LitSegmentsRoundHalvesToEven) {
    EXPECT_EQ(LitSegments(10, 0.25), 2);
    EXPECT_EQ(LitSegments(10, 0.75), 8);
    EXPECT_EQ(LitSegments(10, 0.5), 5);
    EXPECT_EQ(LitSegments(10, 1.5), 10);
    EXPECT_EQ(LitSegments(10, -1), 0);
    EXPECT_EQ(LitSegments(10, std::nan("")), 0);
    EXPECT_EQ(LitSegments(0, 0.7), 1);
}

TEST(ScaleMath, EndLabelsFitOrNot) {
    EXPECT_TRUE(EndLabelsFit(88, 5, 15, 15, 2));  // 88 - 10 - 30 - 2 = 46
    EXPECT_TRUE(EndLabelsFit(42, 5, 15, 15, 2));  // exactly 0
    EXPECT_FALSE(EndLabelsFit(41, 5, 15, 15, 2)); // one short
}

} // namespace
