// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal page's models: every byte of the monitored port as a cell of a character
// grid, and the list of framed commands found in that stream. Nothing here draws; the page
// paints the cells and rows and sets the line width from its size.
#pragma once

#include "datapath/uBuffer.h"
#include "datapath/uHubInterfaces.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// One received byte as the grid shows it: the byte's code above, and below either the
// character or, for a control byte, its Unicode control picture on a grey cell.
struct TTermCell {
    std::uint8_t Char = 0;
    bool Control = false;
    // The character to draw: the byte itself (read as Latin-1) or the control picture.
    std::uint16_t Picture = 0;
};

// The cells of the terminal view, laid out in lines of a fixed number of cells, counted
// from the first cell. Bounded in lines and cells: what no longer fits drops the first line.
class TTermLines {
public:
    static constexpr int CellWidth = 14;  // pixels
    static constexpr int LineHeight = 30; // pixels
    static constexpr int MaxLines = 200;
    static constexpr int MaxCells = 35000;

    static TTermCell CellFor(std::uint8_t c);
    // Whole cells that fit into a width in pixels; at least one.
    static int CellsPerLineFor(int widthPixels);

    explicit TTermLines(int cellsPerLine = 64);

    // A new width re-flows the lines from the first cell; if that makes too many lines,
    // the first ones go.
    void SetCellsPerLine(int cellsPerLine);
    int CellsPerLine() const { return cellsPerLine_; }

    void Add(std::uint8_t c);
    void Clear() { cells_.clear(); }

    int CellCount() const { return int(cells_.size()); }
    // Lines that hold cells; 0 when empty.
    int LineCount() const { return LinesFor(CellCount()); }
    // Index of the first cell of line n (0-based) and the number of cells in it.
    int LineStart(int line) const { return line * cellsPerLine_; }
    int LineLength(int line) const;
    const TTermCell& Cell(int index) const { return cells_[std::size_t(index)]; }

private:
    int LinesFor(int cells) const { return (cells + cellsPerLine_ - 1) / cellsPerLine_; }
    void DropFirstLine();

    std::deque<TTermCell> cells_;
    int cellsPerLine_;
};

// The command list: the newest rows, each numbered by a counter that runs on until Clear.
class TTermCommands {
public:
    static constexpr int MaxRows = 51;

    struct TRow {
        std::string Text; // the counter, " | " and the command
        bool Handled = false;
        std::string_view Mark() const { return Handled ? "x" : ""; }
    };

    // An empty text is ignored.
    void Add(std::string_view text, bool handled);
    void Clear();

    int RowCount() const { return count_; }
    // Row i, 0 being the oldest kept.
    const TRow& Row(int i) const { return rows_[std::size_t((first_ + i) % MaxRows)]; }
    // The number of the last command added.
    std::int64_t Counter() const { return counter_; }

private:
    std::array<TRow, MaxRows> rows_{}; // a ring: rows are reused, not reallocated
    int first_ = 0;
    int count_ = 0;
    std::int64_t counter_ = 0; // a port may run for days
};

// The monitored port's feed into the terminal page. The receive thread stores bytes and
// commands into two hand-off buffers; the GUI thread moves them into the two models.
class TTermMonitor : public TPortMonitor {
public:
    // What one 10 ms turn of the run loop can take from a port that delivers a hundred
    // thousand bytes a second, commands of a few bytes each included.
    static constexpr int RawCapacity = 16384;
    static constexpr int CommandCapacity = 4096;

    // ---- the monitored port's receive thread; ignored while clearing
    void AddRawChar(std::uint8_t c) override;
    void AddCommand(std::string_view text, bool handled) override;

    // ---- GUI thread
    // Moves what arrived into the models; nothing while clearing. Returns whether anything
    // arrived.
    bool Flush(TTermLines& lines, TTermCommands& commands);
    // Drops what the buffers hold and empties both models, ignoring input meanwhile.
    void Clear(TTermLines& lines, TTermCommands& commands);
    bool Busy() const { return busy_.load(); }
    bool RawPending() const { return rawPending_.load(); }

private:
    // A writer counts itself in before it looks at busy_; Clear sets busy_ and then waits
    // until no writer is inside, so nothing slips into the buffers once they are emptied.
    bool EnterWriter();
    void LeaveWriter() { writers_.fetch_sub(1); }

    std::atomic<int> writers_{0};
    std::atomic<bool> busy_{false};
    std::atomic<bool> rawPending_{false};
    TCharBuffer raw_{RawCapacity};
    TStringBoolBuffer commands_{CommandCapacity};
    std::string text_; // reused for every drained command
};
