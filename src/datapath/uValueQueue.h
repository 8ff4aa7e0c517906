// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-off of values from a receive thread to a chart that keeps every value: the
// receive path writes each value with its arrival time and curve without a lock, and the
// window side takes them all when it draws. The queue is a chain of fixed blocks that
// grows as needed, so a burst of a million values a second is kept whole while the window
// is busy; a bounded number of blocks keeps a window that never drains from eating the
// memory: beyond it values are dropped and counted.
//
// One producer at a time: the receive threads call Push under the hub lock, which orders
// them. One consumer: the thread that owns the chart.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

struct TTimedValue {
    double Time = 0; // seconds
    double Value = 0;
    std::uint32_t Curve = 0;
};

class TValueQueue {
public:
    static constexpr std::size_t kBlockValues = 4096;

    // At most maxBlocks blocks of kBlockValues values wait at a time (at least 2).
    explicit TValueQueue(std::size_t maxBlocks);
    ~TValueQueue();
    TValueQueue(const TValueQueue&) = delete;
    TValueQueue& operator=(const TValueQueue&) = delete;

    // Producer. False when the queue is full and the value was dropped.
    bool Push(const TTimedValue& v);

    // Consumer: f(const TTimedValue&) for every value pushed and not yet taken, in order.
    // Returns how many.
    template <class F> std::size_t Drain(F&& f);

    // Values dropped because the queue was full.
    std::size_t Lost() const { return lost_.load(std::memory_order_relaxed); }
    // Bytes held by the blocks.
    std::size_t MemoryBytes() const;

private:
    struct TBlock {
        TTimedValue Values[kBlockValues];
        std::atomic<std::size_t> Written{0};
        std::atomic<TBlock*> Next{nullptr};
    };
    TBlock* NewBlock();
    void Retire(TBlock* b);

    const std::size_t maxBlocks_;
    std::atomic<std::size_t> blocks_{1};
    std::atomic<std::size_t> lost_{0};
    // One drained block is kept for the producer's next, so a steady stream allocates
    // nothing.
    std::atomic<TBlock*> spare_{nullptr};
    TBlock* head_;         // consumer's
    std::size_t read_ = 0; // consumer's, within head_
    TBlock* tail_;         // producer's
};

template <class F> std::size_t TValueQueue::Drain(F&& f) {
    std::size_t taken = 0;
    for (;;) {
        const std::size_t written = head_->Written.load(std::memory_order_acquire);
        for (; read_ < written; ++read_, ++taken)
            f(head_->Values[read_]);
        if (written < kBlockValues) return taken;
        TBlock* next = head_->Next.load(std::memory_order_acquire);
        if (!next) return taken;
        TBlock* done = head_;
        head_ = next;
        read_ = 0;
        Retire(done);
    }
}
