// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's point store, its reduction to pixel columns, the marks of its axes and the
// way its time window moves on.
#include "datapath/uChartData.h"
#include "datapath/uChartWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// ---------------------------------------------------------------- store

TEST(PointStore, KeepsEveryPointAcrossChunksAndBlocks) {
    TPointStore store;
    const std::size_t n = 3 * TPointStore::kChunkPoints + 77;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> value(-100, 100);
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) {
        values.push_back(value(rng));
        store.Append(double(i) * 0.5, values.back());
    }
    ASSERT_EQ(store.Count(), n);
    for (std::size_t i :
         {std::size_t(0), TPointStore::kChunkPoints - 1, TPointStore::kChunkPoints, n - 1}) {
        EXPECT_EQ(store[i].Time, double(i) * 0.5);
        EXPECT_EQ(store[i].Value, values[i]);
    }
    // Ranges that start and end inside blocks and chunks agree with a plain scan.
    for (auto [from, to] : {std::pair<std::size_t, std::size_t>{0, n},
                            {3, 4},
                            {63, 65},
                            {100, 5000},
                            {4095, 4097},
                            {1, n - 1}}) {
        const auto [lo, hi] =
            std::minmax_element(values.begin() + long(from), values.begin() + long(to));
        const TValueRange r = store.Range(from, to);
        EXPECT_EQ(r.Min, *lo) << from << ".." << to;
        EXPECT_EQ(r.Max, *hi) << from << ".." << to;
    }
}

TEST(PointStore, TimesNeverRunBackAndNonNumbersAreNotStored) {
    TPointStore store;
    store.Append(1, 1);
    store.Append(0.5, 2); // a clock that stepped back
    store.Append(std::nan(""), 3);
    store.Append(2, std::nan(""));
    store.Append(3, 4);
    ASSERT_EQ(store.Count(), 3u);
    EXPECT_EQ(store[1].Time, 1);
    EXPECT_EQ(store.LowerBound(1), 0u);
    EXPECT_EQ(store.UpperBound(1), 2u);
    EXPECT_EQ(store.LowerBound(2.5), 2u);
    EXPECT_EQ(store.UpperBound(3), 3u);
}

TEST(PointStore, HoldsAPointInSixteenBytesPlusChunkOverhead) {
    TPointStore store;
    const std::size_t n = 1'000'000;
    for (std::size_t i = 0; i < n; ++i)
        store.Append(double(i), 0);
    EXPECT_LE(double(store.MemoryBytes()) / double(n), 16.5);
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.MemoryBytes(), 0u);
}

// ---------------------------------------------------------------- history

struct HistoryCase {
    std::size_t budget;
    std::size_t points;
};

class History : public ::testing::TestWithParam<HistoryCase> {};

// A noisy sine with a lone spike up early and one down late: within the budget at every
// point, the recent points whole, and the whole session's envelope kept, the spikes at
// their times.
TEST_P(History, StaysWithinItsBudgetAndKeepsTheEnvelope) {
    const HistoryCase c = GetParam();
    TPointStore store;
    store.SetBudget(c.budget);
    const std::size_t upAt = c.points / 10, downAt = c.points * 6 / 10;
    const auto value = [&](std::size_t i) {
        if (i == upAt) return 50.0;
        if (i == downAt) return -50.0;
        return std::sin(double(i) * 0.001) + 0.1 * std::sin(double(i) * 0.7);
    };
    std::size_t peak = 0;
    for (std::size_t i = 0; i < c.points; ++i) {
        store.Append(double(i) * 0.01, value(i));
        peak = std::max(peak, store.MemoryBytes());
    }
    EXPECT_LE(peak, c.budget);
    ASSERT_GT(store.ReducedCount(), 0u);
    EXPECT_LT(store.Count(), c.points);
    // The newest points as they came.
    const std::size_t whole = store.Count() - store.ReducedCount();
    EXPECT_GE(whole * 16, c.budget / 4);
    for (std::size_t k = 1; k <= whole; k += 997) {
        EXPECT_EQ(store[store.Count() - k].Time, double(c.points - k) * 0.01);
        EXPECT_EQ(store[store.Count() - k].Value, value(c.points - k));
    }
    // Times in order, the spikes where they were.
    for (std::size_t i = 1; i < store.Count(); ++i)
        ASSERT_LE(store[i - 1].Time, store[i].Time) << i;
    const TValueRange all = store.Range(0, store.Count());
    EXPECT_EQ(all.Max, 50);
    EXPECT_EQ(all.Min, -50);
    for (std::size_t at : {upAt, downAt}) {
        const double t = double(at) * 0.01;
        const TValueRange r = store.Range(store.LowerBound(t), store.UpperBound(t));
        EXPECT_EQ(at == upAt ? r.Max : r.Min, value(at)) << at;
    }
    // The quiet signal's envelope, about -1.1 to 1.1, everywhere else.
    const TValueRange early = store.Range(0, store.LowerBound(double(upAt) * 0.01));
    EXPECT_NEAR(early.Max, 1.1, 0.05);
    store.Clear();
    EXPECT_EQ(store.MemoryBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Chart, History,
                         ::testing::Values(HistoryCase{TPointStore::kMinBudget, 600'000},
                                           HistoryCase{4 << 20, 3'000'000},
                                           // Merged many times over.
                                           HistoryCase{TPointStore::kMinBudget, 8'000'000}));

// ---------------------------------------------------------------- statistics

struct StatisticsCase {
    std::vector<double> values; // at times 0, 1, 2 ...
    double t0, t1;
    TCurveStatistics expected;
};

class CurveStatistics : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(CurveStatistics, OverThePointsOfTheSpan) {
    const StatisticsCase& c = GetParam();
    TPointStore store;
    for (std::size_t i = 0; i < c.values.size(); ++i)
        store.Append(double(i), c.values[i]);
    const TCurveStatistics st = Statistics(store, c.t0, c.t1);
    EXPECT_EQ(st.Count, c.expected.Count);
    if (st.Count == 0) return;
    EXPECT_DOUBLE_EQ(st.Min, c.expected.Min);
    EXPECT_DOUBLE_EQ(st.Max, c.expected.Max);
    EXPECT_NEAR(st.Mean, c.expected.Mean, 1e-9 * std::max(1.0, std::fabs(c.expected.Mean)));
    EXPECT_NEAR(st.Rms, c.expected.Rms, 1e-9 * std::max(1.0, c.expected.Rms));
    EXPECT_NEAR(st.StdDev, c.expected.StdDev, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Chart, CurveStatistics,
    ::testing::Values(
        // A square wave of +-1: mean 0, RMS and deviation 1.
        StatisticsCase{{1, -1, 1, -1, 1, -1}, 0, 5, {6, -1, 1, 0, 1, 1}},
        // Only the span counts: times 1 to 3 hold 2, 4, 6.
        StatisticsCase{
            {100, 2, 4, 6, 100}, 1, 3, {3, 2, 6, 4, std::sqrt(56.0 / 3), std::sqrt(8.0 / 3)}},
        // A large offset keeps its small deviation.
        StatisticsCase{
            {1e9 + 1, 1e9 - 1, 1e9 + 1, 1e9 - 1}, 0, 3, {4, 1e9 - 1, 1e9 + 1, 1e9, 1e9, 1}},
        // No point in the span.
        StatisticsCase{{1, 2}, 5, 6, {}}));

// ---------------------------------------------------------------- decimation

struct DecimateCase {
    std::size_t points;
    double t0, t1;
    int columns;
};

class Decimation : public ::testing::TestWithParam<DecimateCase> {};

// Few points (each to its column) and many (columns found by search, ranges from the
// blocks) give what a plain pass over the points gives.
TEST_P(Decimation, AgreesWithAPlainPassOverThePoints) {
    const DecimateCase c = GetParam();
    TPointStore store;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> value(0, 10);
    for (std::size_t i = 0; i < c.points; ++i)
        store.Append(double(i) * 0.01, value(rng));
    TDecimated d;
    Decimate(store, c.t0, c.t1, c.columns, d);
    ASSERT_EQ(d.Columns.size(), std::size_t(c.columns));

    std::vector<TChartColumn> expected(std::size_t(c.columns));
    std::size_t inside = 0;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const TChartPoint& p = store[i];
        if (p.Time < c.t0 || p.Time > c.t1) continue;
        ++inside;
        TChartColumn& col = expected[std::size_t(ColumnOf(p.Time, c.t0, c.t1, c.columns))];
        if (col.Count++ == 0) {
            col.First = p;
            col.Range = {p.Value, p.Value};
        }
        col.Last = p;
        col.Range.Min = std::min(col.Range.Min, p.Value);
        col.Range.Max = std::max(col.Range.Max, p.Value);
    }
    EXPECT_EQ(d.Inside, inside);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Columns[i].Count, expected[i].Count);
        if (expected[i].Count == 0) continue;
        EXPECT_EQ(d.Columns[i].First.Time, expected[i].First.Time);
        EXPECT_EQ(d.Columns[i].Last.Time, expected[i].Last.Time);
        EXPECT_EQ(d.Columns[i].Range.Min, expected[i].Range.Min);
        EXPECT_EQ(d.Columns[i].Range.Max, expected[i].Range.Max);
    }
    const std::size_t first = store.LowerBound(c.t0);
    EXPECT_EQ(d.HasBefore, first > 0);
    EXPECT_EQ(d.HasAfter, store.UpperBound(c.t1) < store.Count());
}

INSTANTIATE_TEST_SUITE_P(Chart, Decimation,
                         ::testing::Values(DecimateCase{50, 0, 1, 300},        // sparse
                                           DecimateCase{100000, 0, 1000, 300}, // dense, all
                                           DecimateCase{100000, 123.4, 567.8, 97},
                                           DecimateCase{100000, 2000, 3000, 50}, // beyond
                                           DecimateCase{0, 0, 20, 300}));

// ---------------------------------------------------------------- marks

TEST(AxisMarks, DivideTheRangeAndWriteTheirTexts) {
    using namespace chartwindow;
    std::vector<double> marks;
    AxisMarks(0, 10, 0, 2, marks);
    EXPECT_EQ(marks, (std::vector<double>{0, 2, 4, 6, 8, 10}));
    // Steps that do not add up exactly still reach the end; zero is written as zero.
    AxisMarks(-0.3, 0.3, -0.3, 0.1, marks);
    ASSERT_EQ(marks.size(), 7u);
    EXPECT_EQ(MarkText(marks[3], MarkDecimals(marks)), "0.0");
    EXPECT_EQ(MarkText(marks[0], MarkDecimals(marks)), "-0.3");
    AxisMarks(0, 1e9, 0, 1e-6, marks);
    EXPECT_TRUE(marks.empty());
    AxisMarks(0, 1, 0, 0, marks);
    EXPECT_TRUE(marks.empty());
    // A zoomed chart at 1e20 counts marks from zero: k = 5e16 is past 2^53, where k + 1
    // is k. The marks end, each once, whatever the step.
    for (const double step : {327680.0, 2000.0, 1.0}) {
        AxisMarks(1e20, 100000000000001638400.0, 0, step, marks);
        EXPECT_LE(marks.size(), size_t(kMaxMarks)) << step;
        EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()) &&
                    std::adjacent_find(marks.begin(), marks.end()) == marks.end())
            << step;
    }
    EXPECT_EQ(NiceStep(3.1), 5);
    EXPECT_EQ(NiceStep(0.011), 0.02);
    EXPECT_EQ(NiceStep(100), 100);
}

// ---------------------------------------------------------------- time window

TEST(TimeWindow, MovesOnByPagesAndCatchesUpAfterAZoom) {
    TTimeWindow w;
    w.Configure(0, 20);
    EXPECT_FALSE(w.Advance(19.8, false));
    EXPECT_TRUE(w.Advance(20.2, false));
    EXPECT_EQ(w.Min(), 20);
    EXPECT_EQ(w.Max(), 40);
    // Zoomed for three more pages: counted, not shown.
    for (double t = 40.2; t < 100; t += 0.4)
        EXPECT_FALSE(w.Advance(t, true));
    EXPECT_EQ(w.Min(), 20);
    EXPECT_EQ(w.PendingShift(), 60);
    // At the first refresh after the zoom: the deferred pages.
    EXPECT_TRUE(w.Advance(100, false));
    EXPECT_EQ(w.Min(), 80);
    EXPECT_EQ(w.Max(), 100);
}

TEST(TimeWindow, FollowsTheTimeSmoothlyAndFindsItsPageAgain) {
    TTimeWindow w;
    w.Configure(0, 20);
    EXPECT_FALSE(w.Follow(12));
    EXPECT_TRUE(w.Follow(25.5));
    EXPECT_EQ(w.Min(), 5.5);
    EXPECT_EQ(w.Max(), 25.5);
    w.AlignToPage(25.5);
    EXPECT_EQ(w.Min(), 20);
    EXPECT_EQ(w.Max(), 40);
}

} // namespace
