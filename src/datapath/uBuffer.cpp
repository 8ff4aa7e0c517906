// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uBuffer.h"

#include <algorithm>
#include <thread>
#include <utility>

// The busy flags form a Dekker-style handshake: each side stores its own flag and
// then loads the other's. Only sequentially consistent operations keep that store
// and load in order, so the flags use them; counts and the half selector publish
// the stored items with release and acquire.

namespace {

// Yielding rather than spinning lets the other side run on a single core and finish its item or
// swap, which is what the waiting side needs.
void Pause() {
    std::this_thread::yield();
}

} // namespace

TBufferBase::TBufferBase(int capacity) : capacity_(std::max(capacity, 1)) {}

TBufferBase::~TBufferBase() = default;

// The writer waits while the reader is busy, raises its own flag, then checks again. If the reader
// raised its flag in between, the writer backs off and retries, so at most one side passes at a
// time.
TBufferBase::TSlot TBufferBase::BeginPut() {
    for (;;) {
        while (readerBusy_.load())
            Pause();
        writerBusy_.store(true);
        if (!readerBusy_.load()) break;
        writerBusy_.store(false); // lost the race: let the reader swap first
    }
    const int half = writeToA_.load(std::memory_order_acquire) ? 0 : 1;
    // The slot index is the current count, which is not yet raised, so the reader cannot see an
    // item that is still being stored.
    return {half, Count(half).load(std::memory_order_relaxed)};
}

void TBufferBase::EndPut(TSlot slot) {
    // Example with capacity 100: index 99 leaves the count at 99, so the next Put gets slot 99
    // again and the reader only ever sees 0..98.
    if (slot.Index < capacity_ - 1)
        Count(slot.Half).store(slot.Index + 1, std::memory_order_release);
    writerBusy_.store(false);
}

bool TBufferBase::StartRead() {
    // Only the reader changes writeToA_, so a relaxed load is enough here. An empty half returns
    // false without entering the handshake.
    const int written = writeToA_.load(std::memory_order_relaxed) ? 0 : 1;
    if (Count(written).load(std::memory_order_acquire) == 0) return false;
    for (;;) {
        while (writerBusy_.load())
            Pause();
        readerBusy_.store(true);
        if (!writerBusy_.load()) break;
        readerBusy_.store(false); // lost the race: let the writer finish its item
    }
    // The count is read again inside the handshake, because the writer may have added items since
    // the check above.
    readCount_ = Count(written).load(std::memory_order_acquire);
    // Example: if the writer was filling half 0, writeToA_ becomes false, so later Puts go to half
    // 1 and half 0 becomes the one to drain.
    writeToA_.store(written != 0, std::memory_order_release);
    readerBusy_.store(false);
    // Starting at -1 makes the first NextReadSlot yield index 0.
    readPos_ = -1;
    return true;
}

bool TBufferBase::NextReadSlot(TSlot& slot) {
    // writeToA_ names the half being written, so the drained half is the other one.
    const int drained = writeToA_.load(std::memory_order_relaxed) ? 1 : 0;
    ++readPos_;
    if (readPos_ < readCount_) {
        slot = {drained, readPos_};
        return true;
    }
    // Clamping readPos_ keeps later calls returning false. Zeroing the count gives the half back
    // empty, and the writer only uses it again after the next swap.
    readPos_ = readCount_;
    Count(drained).store(0, std::memory_order_release);
    return false;
}

// ---- TCharBuffer ----------------------------------------------------------

TCharBuffer::TCharBuffer(int capacity) : TBufferBase(capacity) {
    // Both halves are allocated in full here, so Put never allocates.
    for (auto& half : halves_)
        half = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(Capacity()));
}

void TCharBuffer::Put(std::uint8_t c) {
    const TSlot slot = BeginPut();
    halves_[slot.Half][static_cast<std::size_t>(slot.Index)] = c;
    EndPut(slot);
}

bool TCharBuffer::ReadNext(std::uint8_t& c) {
    TSlot slot;
    if (!NextReadSlot(slot)) return false;
    c = halves_[slot.Half][static_cast<std::size_t>(slot.Index)];
    return true;
}

// ---- TStringBuffer --------------------------------------------------------

TStringBuffer::TStringBuffer(int capacity) : TBufferBase(capacity) {
    for (auto& half : halves_)
        half = std::make_unique<std::string[]>(static_cast<std::size_t>(Capacity()));
}

void TStringBuffer::Put(std::string_view text) {
    const TSlot slot = BeginPut();
    // assign reuses the buffer the slot's string already holds.
    halves_[slot.Half][static_cast<std::size_t>(slot.Index)].assign(text);
    EndPut(slot);
}

bool TStringBuffer::ReadNext(std::string& text) {
    TSlot slot;
    if (!NextReadSlot(slot)) return false;
    // The swap leaves the caller's old string in the slot, and a later Put's assign reuses its
    // capacity.
    std::swap(text, halves_[slot.Half][static_cast<std::size_t>(slot.Index)]);
    return true;
}

// ---- TStringBoolBuffer ----------------------------------------------------

TStringBoolBuffer::TStringBoolBuffer(int capacity) : TBufferBase(capacity) {
    for (auto& half : halves_)
        half = std::make_unique<TItem[]>(static_cast<std::size_t>(Capacity()));
}

void TStringBoolBuffer::Put(std::string_view text, bool flag) {
    const TSlot slot = BeginPut();
    TItem& item = halves_[slot.Half][static_cast<std::size_t>(slot.Index)];
    item.Text.assign(text);
    item.Flag = flag;
    EndPut(slot);
}

bool TStringBoolBuffer::ReadNext(std::string& text, bool& flag) {
    TSlot slot;
    if (!NextReadSlot(slot)) return false;
    TItem& item = halves_[slot.Half][static_cast<std::size_t>(slot.Index)];
    std::swap(text, item.Text);
    flag = item.Flag;
    return true;
}
