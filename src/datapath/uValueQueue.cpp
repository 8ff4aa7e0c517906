// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uValueQueue.h"

#include <algorithm>

// The queue starts with one empty block as both head and tail (blocks_ starts at 1), so neither
// side ever meets a null block. A limit below 2 is raised to 2.
TValueQueue::TValueQueue(std::size_t maxBlocks) : maxBlocks_(std::max<std::size_t>(maxBlocks, 2)) {
    head_ = tail_ = new TBlock;
}

TValueQueue::~TValueQueue() {
    for (TBlock* b = head_; b;) {
        TBlock* next = b->Next.load(std::memory_order_relaxed);
        delete b;
        b = next;
    }
    delete spare_.load(std::memory_order_relaxed);
}

TValueQueue::TBlock* TValueQueue::NewBlock() {
    // A retired block is reused, but it still holds its old Written and Next, so both are reset
    // first.
    if (TBlock* b = spare_.exchange(nullptr, std::memory_order_acquire)) {
        b->Written.store(0, std::memory_order_relaxed);
        b->Next.store(nullptr, std::memory_order_relaxed);
        return b;
    }
    return new TBlock;
}

void TValueQueue::Retire(TBlock* b) {
    blocks_.fetch_sub(1, std::memory_order_relaxed);
    // Only one spare is kept; a spare still waiting is freed.
    if (TBlock* old = spare_.exchange(b, std::memory_order_release)) delete old;
}

bool TValueQueue::Push(const TTimedValue& v) {
    std::size_t at = tail_->Written.load(std::memory_order_relaxed);
    if (at == kBlockValues) {
        // Example with maxBlocks 2 and nothing drained: the 4097th value opens a second block, and
        // the 8193rd is dropped.
        if (blocks_.load(std::memory_order_relaxed) >= maxBlocks_) {
            lost_.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        blocks_.fetch_add(1, std::memory_order_relaxed);
        TBlock* b = NewBlock();
        // The new block is linked only after its counters are reset, so the consumer finds Written
        // at 0.
        tail_->Next.store(b, std::memory_order_release);
        tail_ = b;
        at = 0;
    }
    tail_->Values[at] = v;
    // The value is stored before Written is raised, so the consumer never reads a slot still being
    // written.
    tail_->Written.store(at + 1, std::memory_order_release);
    return true;
}

std::size_t TValueQueue::MemoryBytes() const {
    // A waiting spare block counts too.
    return (blocks_.load(std::memory_order_relaxed) + (spare_.load() ? 1 : 0)) * sizeof(TBlock);
}
