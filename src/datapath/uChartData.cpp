// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uChartData.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------- store

void TPointStore::Append(double time, double value) {
    if (std::isnan(time) || std::isnan(value)) return;
    if (count_ > 0) time = std::max(time, Last().Time);
    const std::size_t off = count_ % kChunkPoints;
    if (off == 0 && count_ / kChunkPoints == chunks_.size())
        chunks_.push_back(std::make_unique_for_overwrite<TChunk>());
    TChunk& chunk = *chunks_[count_ / kChunkPoints];
    chunk.Points[off] = TChartPoint{time, value};
    TValueRange& block = chunk.Blocks[off / kBlockPoints];
    if (off % kBlockPoints == 0) {
        block = TValueRange{value, value};
    } else {
        block.Min = std::min(block.Min, value);
        block.Max = std::max(block.Max, value);
    }
    ++count_;
}

void TPointStore::Clear() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    count_ = 0;
}

std::size_t TPointStore::LowerBound(double t) const {
    std::size_t lo = 0, hi = count_;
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
    std::size_t lo = 0, hi = count_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if ((*this)[mid].Time <= t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

TValueRange TPointStore::Range(std::size_t from, std::size_t to) const {
    TValueRange r{std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity()};
    std::size_t i = from;
    while (i < to) {
        const TChunk& chunk = *chunks_[i / kChunkPoints];
        const std::size_t off = i % kChunkPoints;
        if (off % kBlockPoints == 0 && to - i >= kBlockPoints) {
            // A whole block: every one of its points is stored, as they all lie below to.
            const TValueRange& block = chunk.Blocks[off / kBlockPoints];
            r.Min = std::min(r.Min, block.Min);
            r.Max = std::max(r.Max, block.Max);
            i += kBlockPoints;
        } else {
            const double v = chunk.Points[off].Value;
            r.Min = std::min(r.Min, v);
            r.Max = std::max(r.Max, v);
            ++i;
        }
    }
    return r;
}

std::size_t TPointStore::MemoryBytes() const {
    return chunks_.size() * sizeof(TChunk) + chunks_.capacity() * sizeof(chunks_[0]);
}

// ---------------------------------------------------------------- decimation

int ColumnOf(double t, double t0, double t1, int columns) {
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
    out.Columns.assign(std::size_t(columns), TChartColumn{});
    out.HasBefore = out.HasAfter = false;
    out.Inside = 0;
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
    if (out.Inside <= 4 * std::size_t(columns)) {
        // Few points: each one to its column.
        for (std::size_t i = i0; i < i1; ++i)
            AddPoint(out.Columns[std::size_t(col(i))], store[i]);
        return;
    }
    // Many points: the bounds of each column by binary search, its value range from the
    // store's blocks. The cost follows the number of columns, not of points.
    std::size_t start = i0;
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
        column.Count = int(std::min<std::size_t>(lo - start, std::size_t(1) << 30));
        column.First = store[start];
        column.Last = store[lo - 1];
        column.Range = store.Range(start, lo);
        start = lo;
    }
}
