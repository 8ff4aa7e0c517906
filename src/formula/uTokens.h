// SPDX-License-Identifier: GPL-3.0-or-later
// Tokens of a formula. The lexer creates them into a TTokenList that owns them;
// the postfix program (TUPNList) only points into that list.
#pragma once

#include "formula/uLists.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TUPNStack;

using TOperatorImpl = double (*)(double left, double right);
// Pops argCount values (last argument first) and pushes one result.
using TFunctionImpl = void (*)(TUPNStack& stack, int argCount);

enum class TTokenKind : int {
    Int = 1,
    Real = 2,
    String = 3,
    Operator = 4,
    Function = 5,
    Channel = 7,
};

class TToken {
public:
    explicit TToken(TTokenKind kind) : Kind(kind) {}
    virtual ~TToken() = default;
    TToken(const TToken&) = delete;
    TToken& operator=(const TToken&) = delete;

    const TTokenKind Kind;
    // Where the token lies in its source, in bytes: [Start, End).
    std::size_t Start = 0;
    std::size_t End = 0;
};

class TIntToken : public TToken {
public:
    explicit TIntToken(std::int32_t value) : TToken(TTokenKind::Int), Value(value) {}
    std::int32_t Value;
};

class TRealToken : public TToken {
public:
    explicit TRealToken(double value) : TToken(TTokenKind::Real), Value(value) {}
    double Value;
};

class TStringToken : public TToken {
public:
    explicit TStringToken(std::string value)
        : TToken(TTokenKind::String), Value(std::move(value)) {}
    std::string Value;
};

class TOperatorToken : public TToken {
public:
    TOperatorToken(int number, TOperatorImpl impl)
        : TToken(TTokenKind::Operator), Number(number), Impl(impl) {}
    int Number;         // index into the operator table, from 1
    TOperatorImpl Impl; // null for punctuation
};

class TFunctionToken : public TToken {
public:
    TFunctionToken(int number, TFunctionImpl impl)
        : TToken(TTokenKind::Function), Number(number), Impl(impl) {}
    int Number; // index into the function table, from 1
    TFunctionImpl Impl;
    int ArgCount = 0; // written by the parser
};

// Only ever holds a valid channel (0..999): the lexer refuses anything else,
// so the interpreter can hand the number to the channel store unchecked.
class TChannelToken : public TToken {
public:
    explicit TChannelToken(int channel) : TToken(TTokenKind::Channel), Channel(channel) {}
    int Channel;
};

// Owning list of tokens. Addresses stay stable when tokens are inserted, so a
// postfix program built earlier stays valid.
class TTokenList {
public:
    template <typename T, typename... Args> T* Emplace(Args&&... args) {
        auto token = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = token.get();
        items_.push_back(std::move(token));
        return raw;
    }
    template <typename T, typename... Args> T* EmplaceAt(int index, Args&&... args) {
        auto token = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = token.get();
        items_.insert(items_.begin() + index, std::move(token));
        return raw;
    }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    TToken* operator[](int index) const { return items_[static_cast<std::size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<TToken>> items_;
};

// Postfix program: references into a TTokenList, owns nothing.
using TUPNList = TPtrList<TToken>;
