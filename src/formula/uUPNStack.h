// SPDX-License-Identifier: GPL-3.0-or-later
// Value stack of the interpreter. Fixed size, no allocation: pushing onto a full
// stack is refused and popping an empty one gives 0.0, so a malformed program
// still has a defined result.
#pragma once

class TUPNStack {
public:
    static constexpr int kCapacity = 1000;
    static constexpr int kMaxCount = kCapacity - 1;

    void Clear() { count_ = 0; }
    int Count() const { return count_; }

    // Returns false when the value was refused because the stack is full.
    bool Push(double value) {
        if (count_ >= kMaxCount) return false;
        values_[count_++] = value;
        return true;
    }
    double Pop() { return count_ > 0 ? values_[--count_] : 0.0; }

private:
    double values_[kCapacity] = {};
    int count_ = 0;
};
