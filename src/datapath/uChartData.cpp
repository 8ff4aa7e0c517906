// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uChartData.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------- chunks

namespace {
// The range is inverted, so the first Widen takes the other range's values outright. An empty run
// returns it unchanged.
constexpr TValueRange kNoRange{std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};

void Widen(TValueRange& r, const TValueRange& by) {
    r.Min = std::min(r.Min, by.Min);
    r.Max = std::max(r.Max, by.Max);
}
} // namespace

void TPointChunks::Append(double time, double value) {
    // Clamping to the last time keeps the times non-decreasing, which the store's binary searches
    // need.
    if (count_ > 0) time = std::max(time, (*this)[count_ - 1].Time);
    const std::size_t off = count_ % kChunkPoints;
    // A chunk is added only when count_ reaches a chunk boundary with no chunk there. Example:
    // count_ 4096 gives offset 0 and chunk index 1. Its points start uninitialised, and each is
    // written before any index below count_ reaches it.
    if (off == 0 && count_ / kChunkPoints == chunks_.size())
        chunks_.push_back(std::make_unique_for_overwrite<TChunk>());
    TChunk& chunk = *chunks_[count_ / kChunkPoints];
    chunk.Points[off] = TChartPoint{time, value};
    TValueRange& block = chunk.Blocks[off / kBlockPoints];
    // A block's range restarts at its first point, so it covers only the points stored in it so
    // far.
    if (off % kBlockPoints == 0)
        block = TValueRange{value, value};
    else
        Widen(block, TValueRange{value, value});
    ++count_;
}

void TPointChunks::Clear() {
    chunks_.clear();
    // shrink_to_fit also releases the deque's own bookkeeping memory.
    chunks_.shrink_to_fit();
    count_ = 0;
}

void TPointChunks::DropFirstChunk() {
    chunks_.pop_front();
    // All indices shift down by kChunkPoints.
    count_ -= kChunkPoints;
}

TValueRange TPointChunks::Range(std::size_t from, std::size_t to) const {
    TValueRange r = kNoRange;
    std::size_t i = from;
    while (i < to) {
        const TChunk& chunk = *chunks_[i / kChunkPoints];
        const std::size_t off = i % kChunkPoints;
        // Example from 10 to 200: points 10..63 are taken one by one, blocks 64..127 and 128..191
        // whole, then 192..199 one by one.
        if (off % kBlockPoints == 0 && to - i >= kBlockPoints) {
            // A whole block: every one of its points is stored, as they all lie below to.
            Widen(r, chunk.Blocks[off / kBlockPoints]);
            i += kBlockPoints;
        } else {
            const double v = chunk.Points[off].Value;
            Widen(r, TValueRange{v, v});
            ++i;
        }
    }
    return r;
}

std::size_t TPointChunks::MemoryBytes() const {
    // The count is each chunk plus its pointer, without the deque's own overhead.
    return chunks_.size() * (sizeof(TChunk) + sizeof(chunks_[0]));
}

// ---------------------------------------------------------------- store

void TPointStore::SetBudget(std::size_t bytes) {
    // A budget of 0 means no limit; smaller nonzero budgets are raised to kMinBudget.
    budget_ = bytes == 0 ? 0 : std::max(bytes, kMinBudget);
}

void TPointStore::Append(double time, double value) {
    if (std::isnan(time) || std::isnan(value)) return;
    // The last point may lie in reduced_, so this clamps against the whole store.
    if (!Empty()) time = std::max(time, Last().Time);
    recent_.Append(time, value);
    if (budget_ == 0) return;
    // Half the budget for the whole points, a quarter for the history, which a merge
    // needs one and a half times for a moment.
    while (recent_.MemoryBytes() > budget_ / 2 && recent_.Count() > kChunkPoints)
        ReduceOldestChunk();
    if (reduced_.MemoryBytes() > budget_ / 4) MergeHistory();
}

void TPointStore::Clear() {
    reduced_.Clear();
    recent_.Clear();
    bucket_ = kFirstBucket;
}

void TPointStore::ReduceOldestChunk() {
    // Each bucket becomes its lowest and highest point, the earlier of them first (one
    // point twice when they are the same), so the history keeps pairs.
    for (std::size_t b = 0; b < kChunkPoints; b += bucket_) {
        std::size_t lo = b, hi = b;
        for (std::size_t i = b + 1; i < b + bucket_; ++i) {
            if (recent_[i].Value < recent_[lo].Value) lo = i;
            if (recent_[i].Value > recent_[hi].Value) hi = i;
        }
        // Taking the lower index first keeps the history in time order; when lo equals hi, one
        // point is appended twice.
        const TChartPoint& first = recent_[std::min(lo, hi)];
        const TChartPoint& second = recent_[std::max(lo, hi)];
        reduced_.Append(first.Time, first.Value);
        reduced_.Append(second.Time, second.Value);
    }
    recent_.DropFirstChunk();
}

void TPointStore::MergeHistory() {
    // Two neighbouring pairs become one: the lowest and highest of their four points.
    TPointChunks merged;
    const std::size_t n = reduced_.Count();
    std::size_t i = 0;
    // Example with n = 10: two groups of four give 4 points, and the 2 left over are copied as
    // they are, making 6.
    for (; i + 4 <= n; i += 4) {
        std::size_t lo = i, hi = i;
        for (std::size_t k = i + 1; k < i + 4; ++k) {
            if (reduced_[k].Value < reduced_[lo].Value) lo = k;
            if (reduced_[k].Value > reduced_[hi].Value) hi = k;
        }
        const TChartPoint& first = reduced_[std::min(lo, hi)];
        const TChartPoint& second = reduced_[std::max(lo, hi)];
        merged.Append(first.Time, first.Value);
        merged.Append(second.Time, second.Value);
    }
    for (; i < n; ++i)
        merged.Append(reduced_[i].Time, reduced_[i].Value);
    reduced_ = std::move(merged);
    // Doubling the bucket makes newly reduced chunks as coarse as the merged history. Example: 64
    // becomes 128.
    bucket_ = std::min(bucket_ * 2, kChunkPoints);
}

std::size_t TPointStore::LowerBound(double t) const {
    std::size_t lo = 0, hi = Count();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if ((*this)[mid].Time < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

std::size_t TPointStore::UpperBound(double t) const {
    std::size_t lo = 0, hi = Count();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if ((*this)[mid].Time <= t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Example with r = 100, from 90 and to 120: the reduced range covers 90..100 and the recent range
// covers 0..20.
TValueRange TPointStore::Range(std::size_t from, std::size_t to) const {
    const std::size_t r = reduced_.Count();
    TValueRange range = kNoRange;
    if (from < r) Widen(range, reduced_.Range(from, std::min(to, r)));
    if (to > r) Widen(range, recent_.Range(std::max(from, r) - r, to - r));
    return range;
}

std::size_t TPointStore::MemoryBytes() const {
    return reduced_.MemoryBytes() + recent_.MemoryBytes();
}

// ---------------------------------------------------------------- statistics

TCurveStatistics Statistics(const TPointStore& store, double t0, double t1) {
    TCurveStatistics st;
    // i0 and i1 bound the points whose times lie in [t0, t1].
    const std::size_t i0 = store.LowerBound(t0), i1 = store.UpperBound(t1);
    if (i1 <= i0) return st;
    st.Count = i1 - i0;
    const TValueRange r = store.Range(i0, i1);
    st.Min = r.Min;
    st.Max = r.Max;
    // Sums about the first value, so that a large offset costs no precision.
    const double shift = store[i0].Value;
    double sum = 0, squares = 0, all = 0;
    for (std::size_t i = i0; i < i1; ++i) {
        const double v = store[i].Value;
        sum += v - shift;
        squares += (v - shift) * (v - shift);
        all += v * v;
    }
    const double n = double(st.Count);
    st.Mean = shift + sum / n;
    st.Rms = std::sqrt(all / n);
    // The variance is the mean square of the shifted values minus the square of their mean. It is
    // held at 0 because rounding can make it slightly negative.
    st.StdDev = std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
    return st;
}

// ---------------------------------------------------------------- decimation

int ColumnOf(double t, double t0, double t1, int columns) {
    // Example with t0 0, t1 10 and 5 columns: t = 10 gives 5, held to 4, and t = -1 gives -1, held
    // to 0. A NaN fails c >= 0 and goes to column 0.
    const double c = std::floor((t - t0) / (t1 - t0) * double(columns));
    if (!(c >= 0)) return 0;
    if (c >= double(columns)) return columns - 1;
    return int(c);
}

namespace {

void AddPoint(TChartColumn& col, const TChartPoint& p) {
    if (col.Count == 0) {
        col.First = p;
        col.Range = TValueRange{p.Value, p.Value};
    } else {
        col.Range.Min = std::min(col.Range.Min, p.Value);
        col.Range.Max = std::max(col.Range.Max, p.Value);
    }
    col.Last = p;
    ++col.Count;
}

} // namespace

void Decimate(const TPointStore& store, double t0, double t1, int columns, TDecimated& out) {
    columns = std::max(columns, 0);
    // assign resets every column while keeping the vector's storage from the last call.
    out.Columns.assign(std::size_t(columns), TChartColumn{});
    out.HasBefore = out.HasAfter = false;
    out.Inside = 0;
    // Written as !(t0 < t1), the test also rejects a NaN bound.
    if (columns == 0 || !(t0 < t1)) return;

    const std::size_t i0 = store.LowerBound(t0), i1 = store.UpperBound(t1);
    if (i0 > 0) {
        out.HasBefore = true;
        out.Before = store[i0 - 1];
    }
    if (i1 < store.Count()) {
        out.HasAfter = true;
        out.After = store[i1];
    }
    if (i1 <= i0) return;
    out.Inside = i1 - i0;

    const auto col = [&](std::size_t i) { return ColumnOf(store[i].Time, t0, t1, columns); };
    // The limit is four points per column.
    if (out.Inside <= 4 * std::size_t(columns)) {
        // Few points: each one to its column.
        for (std::size_t i = i0; i < i1; ++i)
            AddPoint(out.Columns[std::size_t(col(i))], store[i]);
        return;
    }
    // Many points: the bounds of each column by binary search, its value range from the
    // store's blocks. The cost follows the number of columns, not of points.
    std::size_t start = i0;
    // Times never decrease, so neither do column numbers. Each binary search finds the first point
    // past column c, and columns with no points are never visited.
    while (start < i1) {
        const int c = col(start);
        std::size_t lo = start + 1, hi = i1;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (col(mid) <= c)
                lo = mid + 1;
            else
                hi = mid;
        }
        TChartColumn& column = out.Columns[std::size_t(c)];
        // The count is held at 2^30 so it fits in an int.
        column.Count = int(std::min<std::size_t>(lo - start, std::size_t(1) << 30));
        column.First = store[start];
        column.Last = store[lo - 1];
        column.Range = store.Range(start, lo);
        start = lo;
    }
}
