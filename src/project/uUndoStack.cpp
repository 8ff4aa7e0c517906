// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/uUndoStack.h"

#include <algorithm>

namespace {

// The lines of a text split at every line break; joined again with line breaks they give
// the text byte for byte (a final break leaves an empty last line).
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Join(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) text.push_back('\n');
        text.append(lines[i]);
    }
    return text;
}

} // namespace

TUndoStack::TStep TUndoStack::Diff(std::string_view before, std::string_view after) {
    const std::vector<std::string_view> a = Lines(before);
    const std::vector<std::string_view> b = Lines(after);
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const std::size_t endA = a.size() - suffix;
    const std::size_t endB = b.size() - suffix;
    TStep step;
    auto hunk = [&](std::size_t line, std::size_t toA, std::size_t toB) {
        step.push_back({std::uint32_t(line), std::uint32_t(toA - line), std::uint32_t(toB - line),
                        Join(a, line, toA), Join(b, line, toB)});
    };
    if (endA - prefix != endB - prefix) {
        hunk(prefix, endA, endB);
        return step;
    }
    // As many lines on both sides (values changed, as in a move of many instruments): only
    // the runs of lines that differ are kept.
    for (std::size_t i = prefix; i < endA;) {
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < endA && a[j] != b[j])
            ++j;
        hunk(i, j, j);
        i = j;
    }
    return step;
}

std::string TUndoStack::Apply(std::string_view text, const TStep& step, bool forward) {
    const std::vector<std::string_view> lines = Lines(text);
    std::string out;
    out.reserve(text.size() + 64);
    std::size_t next = 0; // the first line not yet written
    bool first = true;
    auto put = [&](std::string_view piece) {
        if (!first) out.push_back('\n');
        first = false;
        out.append(piece);
    };
    for (const THunk& h : step) {
        for (; next < h.Line && next < lines.size(); ++next)
            put(lines[next]);
        // A replaced run of no lines puts nothing, not an empty line.
        if ((forward ? h.AfterLines : h.BeforeLines) > 0) put(forward ? h.After : h.Before);
        next += forward ? h.BeforeLines : h.AfterLines;
    }
    for (; next < lines.size(); ++next)
        put(lines[next]);
    return out;
}

std::size_t TUndoStack::Bytes(const TStep& step) {
    std::size_t bytes = sizeof(TStep) + step.capacity() * sizeof(THunk);
    for (const THunk& h : step)
        bytes += h.Before.capacity() + h.After.capacity();
    return bytes;
}

void TUndoStack::Reset(std::string text) {
    steps_.clear();
    steps_.shrink_to_fit();
    position_ = 0;
    saved_ = 0;
    bytes_ = 0;
    current_ = std::move(text);
}

bool TUndoStack::Record(std::string text) {
    if (text == current_) return false;
    while (steps_.size() > position_) {
        bytes_ -= Bytes(steps_.back());
        steps_.pop_back();
    }
    // The saved state was among the steps just dropped: no step leads back to it.
    if (saved_ > std::int64_t(position_)) saved_ = -1;
    steps_.push_back(Diff(current_, text));
    bytes_ += Bytes(steps_.back());
    ++position_;
    current_ = std::move(text);
    while (bytes_ > maxBytes_ && steps_.size() > 1)
        DropOldest();
    return true;
}

void TUndoStack::DropOldest() {
    bytes_ -= Bytes(steps_.front());
    steps_.erase(steps_.begin());
    --position_;
    if (saved_ >= 0) --saved_;
}

const std::string& TUndoStack::Undo() {
    if (CanUndo()) {
        --position_;
        current_ = Apply(current_, steps_[position_], false);
    }
    return current_;
}

const std::string& TUndoStack::Redo() {
    if (CanRedo()) {
        current_ = Apply(current_, steps_[position_], true);
        ++position_;
    }
    return current_;
}

void TUndoStack::MarkSaved() {
    saved_ = std::int64_t(position_);
}
