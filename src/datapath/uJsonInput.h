// SPDX-License-Identifier: GPL-3.0-or-later
// JSON documents as a device publishes them: every number or string leaf (and a true or
// false as 1 or 0), named by its path ("hum.rel", "a[2]"), handed to a callback. The
// document is checked whole before any leaf goes out, so a malformed one changes nothing;
// documents nested deeper than kMaxDepth or longer than kMaxDocument are refused. The
// reader keeps its buffers from one document to the next: after the first few documents
// it allocates nothing.
#pragma once

#include "datapath/uInputFormat.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

class TJsonReader {
public:
    static constexpr std::size_t kMaxDepth = 16;
    static constexpr std::size_t kMaxDocument = 64 * 1024;
    // A leaf's path longer than this is not handed on (no name could take it).
    static constexpr std::size_t kMaxPath = 128;

    using TLeafSink = std::function<void(std::string_view name, const TInputField& value)>;

    TJsonReader();
    ~TJsonReader();
    TJsonReader(const TJsonReader&) = delete;
    TJsonReader& operator=(const TJsonReader&) = delete;

    // Reads one document; returns false (and hands on nothing) when it is malformed, too
    // deep or too long. prefix goes before every path, such as a topic ("lab/kueche/").
    bool Read(std::string_view document, const TLeafSink& sink, std::string_view prefix = {});

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};
