// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uTermModel.h"

#include <algorithm>
#include <charconv>
#include <thread>

// ---- TTermLines ---------------------------------------------------------------

TTermCell TTermLines::CellFor(std::uint8_t c) {
    // Control bytes show their Unicode control picture (U+2400 + code, U+2421 for DEL).
    if (c < 32) return {c, true, std::uint16_t(0x2400 + c)};
    if (c == 127) return {c, true, 0x2421};
    return {c, false, c};
}

int TTermLines::CellsPerLineFor(int widthPixels) {
    return std::max(1, widthPixels / CellWidth);
}

TTermLines::TTermLines(int cellsPerLine) : cellsPerLine_(1) {
    SetCellsPerLine(cellsPerLine);
}

void TTermLines::SetCellsPerLine(int cellsPerLine) {
    // More than MaxCells per line would never fill a line.
    cellsPerLine_ = std::clamp(cellsPerLine, 1, MaxCells);
    const int excess = LineCount() - MaxLines;
    if (excess > 0) cells_.erase(cells_.begin(), cells_.begin() + excess * cellsPerLine_);
}

void TTermLines::Add(std::uint8_t c) {
    const int count = CellCount() + 1;
    if (count > MaxCells || LinesFor(count) > MaxLines) DropFirstLine();
    cells_.push_back(CellFor(c));
}

int TTermLines::LineLength(int line) const {
    return std::clamp(CellCount() - LineStart(line), 0, cellsPerLine_);
}

void TTermLines::DropFirstLine() {
    cells_.erase(cells_.begin(), cells_.begin() + std::min(cellsPerLine_, CellCount()));
}

// ---- TTermCommands ------------------------------------------------------------

void TTermCommands::Add(std::string_view text, bool handled) {
    if (text.empty()) return;
    ++counter_;
    TRow* row;
    if (count_ < MaxRows) {
        row = &rows_[std::size_t((first_ + count_) % MaxRows)];
        ++count_;
    } else {
        row = &rows_[std::size_t(first_)]; // the oldest row becomes the newest
        first_ = (first_ + 1) % MaxRows;
    }
    char number[24];
    const auto written = std::to_chars(number, number + sizeof number, counter_);
    row->Text.assign(number, written.ptr);
    row->Text += " | ";
    row->Text += text;
    row->Handled = handled;
}

void TTermCommands::Clear() {
    first_ = 0;
    count_ = 0;
    counter_ = 0;
}

// ---- TTermMonitor -------------------------------------------------------------

// writers_ and busy_ form a Dekker-style pair (each side stores its own and then loads
// the other's), so both use sequentially consistent operations.
bool TTermMonitor::EnterWriter() {
    writers_.fetch_add(1);
    if (!busy_.load()) return true;
    writers_.fetch_sub(1);
    return false;
}

void TTermMonitor::AddRawChar(std::uint8_t c) {
    if (!EnterWriter()) return;
    raw_.Put(c);
    rawPending_.store(true);
    LeaveWriter();
}

void TTermMonitor::AddCommand(std::string_view text, bool handled) {
    if (!EnterWriter()) return;
    commands_.Put(text, handled);
    // A command usually follows its bytes after they were drained; it shows on the next
    // flush rather than waiting for more bytes.
    rawPending_.store(true);
    LeaveWriter();
}

bool TTermMonitor::Flush(TTermLines& lines, TTermCommands& commands) {
    if (busy_.load() || !rawPending_.exchange(false)) return false;
    bool any = false;
    if (raw_.StartRead()) {
        std::uint8_t c;
        while (raw_.ReadNext(c)) {
            lines.Add(c);
            any = true;
        }
    }
    if (commands_.StartRead()) {
        bool handled = false;
        while (commands_.ReadNext(text_, handled)) {
            commands.Add(text_, handled);
            any = true;
        }
    }
    return any;
}

void TTermMonitor::Clear(TTermLines& lines, TTermCommands& commands) {
    busy_.store(true);
    while (writers_.load() != 0)
        std::this_thread::yield(); // a writer is storing one item
    if (raw_.StartRead()) {
        std::uint8_t c;
        while (raw_.ReadNext(c)) {
        }
    }
    if (commands_.StartRead()) {
        bool handled = false;
        while (commands_.ReadNext(text_, handled)) {
        }
    }
    rawPending_.store(false);
    lines.Clear();
    commands.Clear();
    busy_.store(false);
}
