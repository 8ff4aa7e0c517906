// SPDX-License-Identifier: GPL-3.0-or-later
// The points of a chart's curve and their reduction to what a row of pixel columns can
// show. A curve may hold millions of points; drawing it costs about the same whatever
// their number, because only the points inside the visible time range are looked at, and
// of those only a minimum and maximum per pixel column (and its first and last point, so
// the line between columns runs where the data does).
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

struct TChartPoint {
    double Time = 0; // seconds
    double Value = 0;
};

// The smallest and largest value of a run of points.
struct TValueRange {
    double Min = 0;
    double Max = 0;
};

// Points in time order, kept in chunks of plain (time, value) pairs: a new point goes at
// the end, and nothing already stored is ever copied or moved. Each chunk also keeps the
// value range of every block of points, so the range of a long run costs a look at a few
// blocks instead of every point. The oldest chunk can be dropped whole.
class TPointChunks {
public:
    static constexpr std::size_t kChunkPoints = 4096;
    static constexpr std::size_t kBlockPoints = 64;

    TPointChunks() = default;
    TPointChunks(const TPointChunks&) = delete;
    TPointChunks& operator=(const TPointChunks&) = delete;
    TPointChunks(TPointChunks&&) = default;
    TPointChunks& operator=(TPointChunks&&) = default;

    // A time before the last point's is taken as the last point's.
    void Append(double time, double value);
    void Clear();
    // Drops the oldest kChunkPoints points; there must be more than that many.
    void DropFirstChunk();

    std::size_t Count() const { return count_; }
    const TChartPoint& operator[](std::size_t i) const {
        return chunks_[i / kChunkPoints]->Points[i % kChunkPoints];
    }
    TValueRange Range(std::size_t from, std::size_t to) const;
    std::size_t MemoryBytes() const;

private:
    static constexpr std::size_t kBlocks = kChunkPoints / kBlockPoints;
    struct TChunk {
        TChartPoint Points[kChunkPoints];
        TValueRange Blocks[kBlocks];
    };

    std::deque<std::unique_ptr<TChunk>> chunks_;
    std::size_t count_ = 0;
};

// The points of a curve for a whole session within a memory budget. The recent points are
// kept whole; when they outgrow their share, the oldest chunk of them is reduced to the
// smallest and largest point of every bucket of points, in time order, so that the
// session's envelope stays. When the reduced history outgrows its share, neighbouring
// buckets are merged, halving it: the memory stays constant however long it runs, and
// the older a part, the coarser it is. Looked at by index and time as one run of points.
class TPointStore {
public:
    static constexpr std::size_t kChunkPoints = TPointChunks::kChunkPoints;
    // Recent points per bucket at first; doubles with every merge, up to a chunk.
    static constexpr std::size_t kFirstBucket = 64;
    // The smallest budget: the recent points keep two chunks whole.
    static constexpr std::size_t kMinBudget = 1 << 20;

    TPointStore() = default;
    TPointStore(const TPointStore&) = delete;
    TPointStore& operator=(const TPointStore&) = delete;

    // Heap bytes the store may hold; 0, the default, keeps every point. Takes effect at the
    // next point.
    void SetBudget(std::size_t bytes);
    std::size_t Budget() const { return budget_; }

    // A time before the last point's is taken as the last point's, so the times never
    // run backwards and a look-up by time stays a binary search. A point with a time or
    // value that is not a number is not stored: it has no place on a curve.
    void Append(double time, double value);
    void Clear();

    std::size_t Count() const { return reduced_.Count() + recent_.Count(); }
    bool Empty() const { return Count() == 0; }
    const TChartPoint& operator[](std::size_t i) const {
        const std::size_t r = reduced_.Count();
        return i < r ? reduced_[i] : recent_[i - r];
    }
    const TChartPoint& Last() const { return (*this)[Count() - 1]; }
    // Points of the reduced history, which come first; the rest are whole.
    std::size_t ReducedCount() const { return reduced_.Count(); }

    // The first point whose time is not below t (Count() when there is none).
    std::size_t LowerBound(double t) const;
    // The first point whose time is above t.
    std::size_t UpperBound(double t) const;
    // The value range of the points [from, to); from < to.
    TValueRange Range(std::size_t from, std::size_t to) const;

    // Heap bytes held, chunks and their tables.
    std::size_t MemoryBytes() const;

private:
    void ReduceOldestChunk();
    void MergeHistory();

    TPointChunks reduced_, recent_;
    std::size_t budget_ = 0;
    std::size_t bucket_ = kFirstBucket;
};

// One pixel column of a curve: the points whose times fall into it.
struct TChartColumn {
    int Count = 0;
    TChartPoint First;
    TChartPoint Last;
    TValueRange Range;
};

// The points of a store between two times, one column per pixel. Columns without points
// keep Count 0. Before and After are the nearest points outside the range, for the lines
// that enter and leave the view.
struct TDecimated {
    std::vector<TChartColumn> Columns;
    bool HasBefore = false;
    bool HasAfter = false;
    TChartPoint Before;
    TChartPoint After;
    // Points inside the range.
    std::size_t Inside = 0;
};

// What the points of a curve between two times come to.
struct TCurveStatistics {
    std::size_t Count = 0;
    double Min = 0, Max = 0, Mean = 0, Rms = 0, StdDev = 0;
};

// Over the points from t0 to t1, both included (as kept: in the reduced history, the
// lowest and highest point of each bucket). The standard deviation is that of the points
// themselves (divided by their number).
TCurveStatistics Statistics(const TPointStore& store, double t0, double t1);

// The column of a time among `columns` columns of equal width from t0 to t1 (t0 < t1),
// where t1 belongs to the last column; times outside are held to the first or last.
int ColumnOf(double t, double t0, double t1, int columns);

// Reduces the points from t0 to t1 (t0 < t1, both included) to `columns` columns. out
// keeps its storage from one call to the next.
void Decimate(const TPointStore& store, double t0, double t1, int columns, TDecimated& out);
