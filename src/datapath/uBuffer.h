// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-off buffers from a receive thread to the GUI thread. Each buffer has two
// halves of fixed capacity: the writer appends to one while the reader drains the
// other. No mutex: a two-flag handshake keeps the writer from storing while the
// reader swaps the halves and the reader from swapping while the writer stores.
//
// Exactly one writer thread and one reader thread at a time. A drain is StartRead
// followed by ReadNext until it returns false.
//
// A half holds capacity - 1 readable items; once it is full, later items overwrite
// the last slot, which is never read, until the reader swaps.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TBufferBase {
public:
    explicit TBufferBase(int capacity);
    virtual ~TBufferBase() = 0;
    TBufferBase(const TBufferBase&) = delete;
    TBufferBase& operator=(const TBufferBase&) = delete;

    int Capacity() const { return capacity_; }

    // Reader: swaps the halves when the written one holds anything.
    bool StartRead();

protected:
    struct TSlot {
        int Half;
        int Index;
    };

    // Writer: enter the handshake and get the slot to store into; EndPut publishes it.
    TSlot BeginPut();
    void EndPut(TSlot slot);

    // Reader: the next slot of the drained half, or false when it is exhausted.
    bool NextReadSlot(TSlot& slot);

private:
    std::atomic<int>& Count(int half) { return half == 0 ? countA_ : countB_; }

    const int capacity_;
    std::atomic<int> countA_{0};
    std::atomic<int> countB_{0};
    std::atomic<bool> writeToA_{true};
    std::atomic<bool> readerBusy_{false};
    std::atomic<bool> writerBusy_{false};
    // Reader-only state.
    int readCount_ = 0;
    int readPos_ = -1;
};

// Raw bytes of the monitored port for the terminal page.
class TCharBuffer : public TBufferBase {
public:
    explicit TCharBuffer(int capacity = 1000);
    void Put(std::uint8_t c);
    bool ReadNext(std::uint8_t& c);

private:
    std::unique_ptr<std::uint8_t[]> halves_[2];
};

// Channel-0 payloads for the console page.
class TStringBuffer : public TBufferBase {
public:
    explicit TStringBuffer(int capacity = 100);
    void Put(std::string_view text);
    // The item is moved out; text's old content is left behind in the slot.
    bool ReadNext(std::string& text);

private:
    std::unique_ptr<std::string[]> halves_[2];
};

// Framed commands with their handled result for the terminal page's command list.
class TStringBoolBuffer : public TBufferBase {
public:
    explicit TStringBoolBuffer(int capacity = 100);
    void Put(std::string_view text, bool flag);
    bool ReadNext(std::string& text, bool& flag);

private:
    struct TItem {
        std::string Text;
        bool Flag = false;
    };
    std::unique_ptr<TItem[]> halves_[2];
};
