// SPDX-License-Identifier: GPL-3.0-or-later
// Minimal growable arrays of integers and object references. Adding never checks
// for duplicates; callers that need a set check first.
#pragma once

#include <cstddef>
#include <vector>

template <typename T> class TList {
public:
    void Add(const T& item) { items_.push_back(item); }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    const T& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    T& operator[](int index) { return items_[static_cast<std::size_t>(index)]; }
    bool Contains(const T& item) const {
        for (const T& i : items_)
            if (i == item) return true;
        return false;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};

using TIntList = TList<int>;
template <typename T> using TPtrList = TList<T*>;
