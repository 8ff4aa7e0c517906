// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo over the project's saved text. The text is what the user's work is, so a
// step that brings the text back brings the work back, whatever kind of change it was.
// A step keeps only the lines in which the text before and after a change differ: moving
// one instrument costs one line each way, not the project, so the depth is unlimited and
// the memory follows what was changed. A bound on the bytes held drops the oldest steps
// first; it is far above what a session's editing makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TUndoStack {
public:
    // 256 MB of changed lines; the oldest steps go beyond it.
    static constexpr std::size_t kDefaultMaxBytes = std::size_t(256) << 20;

    explicit TUndoStack(std::size_t maxBytes = kDefaultMaxBytes) : maxBytes_(maxBytes) {}

    // A new history that starts at text, which is also the saved state.
    void Reset(std::string text);
    // The text now; one step when it differs from the last one known. True if recorded.
    // Steps that were undone are dropped.
    bool Record(std::string text);

    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }
    // One step back or forward; the text it leads to. Nothing happens when there is none.
    const std::string& Undo();
    const std::string& Redo();
    // The text as the last record, undo or redo left it.
    const std::string& Current() const { return current_; }

    // The text now is the one in the file.
    void MarkSaved();
    // Whether the text now is the one last saved (or opened): undoing back to it clears
    // the changed mark. False once the saved state was dropped from the history.
    bool IsAtSavedState() const { return saved_ == std::int64_t(position_); }

    std::size_t Depth() const { return steps_.size(); }
    std::size_t Position() const { return position_; }
    // Bytes the steps hold, their bookkeeping included.
    std::size_t StepBytes() const { return bytes_; }

private:
    // A run of lines replaced: at line Line, BeforeLines lines (joined in Before) became
    // AfterLines lines (joined in After). A hunk's line is the same in both texts.
    struct THunk {
        std::uint32_t Line = 0;
        std::uint32_t BeforeLines = 0;
        std::uint32_t AfterLines = 0;
        std::string Before;
        std::string After;
    };
    using TStep = std::vector<THunk>;

    static TStep Diff(std::string_view before, std::string_view after);
    // The text with the step applied forward (to after) or backward (to before).
    static std::string Apply(std::string_view text, const TStep& step, bool forward);
    static std::size_t Bytes(const TStep& step);
    void DropOldest();

    std::vector<TStep> steps_;
    std::size_t position_ = 0; // steps below it are done
    std::int64_t saved_ = 0;   // the position of the saved text; -1: none in the history
    std::string current_;
    std::size_t bytes_ = 0;
    std::size_t maxBytes_;
};
