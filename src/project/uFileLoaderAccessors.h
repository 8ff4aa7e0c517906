// SPDX-License-Identifier: GPL-3.0-or-later
// Accessor pairs of persisted properties. An entry keeps the accessor, not the object:
// the object is chosen when the entry is used, so one entry serves every object of its
// kind. The property editor binds its rows the same way.
#pragma once

#include <functional>
#include <type_traits>

// Base of every object whose properties an entry set reads or writes (settings,
// interfaces, worksheets, instruments).
class TFLTarget {
public:
    virtual ~TFLTarget() = default;
};

// Type-erased accessors working on any target; they do nothing when the target is not
// of the class they were bound for.
template <typename V> using TFLGetter = std::function<void(TFLTarget&, V&)>;
template <typename V> using TFLSetter = std::function<void(TFLTarget&, const V&)>;

// Binds a getter of class C. Accepted: a method or callable that fills a reference
// (void (C::*)(V&) [const], [](C&, V&)) or one that returns the value (V (C::*)() const).
template <typename C, typename V, typename F> TFLGetter<V> MakeFLGetter(F get) {
    static_assert(std::is_base_of_v<TFLTarget, C>, "the owning class must derive from TFLTarget");
    if constexpr (std::is_invocable_v<F&, C&, V&>) {
        return [get](TFLTarget& target, V& value) {
            if (auto* object = dynamic_cast<C*>(&target)) std::invoke(get, *object, value);
        };
    } else {
        static_assert(std::is_invocable_r_v<V, F&, C&>, "a getter fills a V& or returns a V");
        return [get](TFLTarget& target, V& value) {
            if (auto* object = dynamic_cast<C*>(&target)) value = std::invoke(get, *object);
        };
    }
}

// Binds a setter of class C: void (C::*)(V), (const V&) or (V&), or a callable alike.
template <typename C, typename V, typename F> TFLSetter<V> MakeFLSetter(F set) {
    static_assert(std::is_base_of_v<TFLTarget, C>, "the owning class must derive from TFLTarget");
    if constexpr (std::is_invocable_v<F&, C&, const V&>) {
        return [set](TFLTarget& target, const V& value) {
            if (auto* object = dynamic_cast<C*>(&target)) std::invoke(set, *object, value);
        };
    } else {
        static_assert(std::is_invocable_v<F&, C&, V&>, "a setter takes a V");
        return [set](TFLTarget& target, const V& value) {
            if (auto* object = dynamic_cast<C*>(&target)) {
                V copy = value;
                std::invoke(set, *object, copy);
            }
        };
    }
}
