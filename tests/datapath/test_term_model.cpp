// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uTermModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- the character view ----------------------------------------------------------------

struct TCellCase {
    // Input byte, kept within 0..255 by every case so the uint8_t cast in the test loses nothing
    // and Char must equal it.
    int byte;
    bool control;
    // Expected Picture: 0x2400 plus the byte for 0..31, 0x2421 for 127, and the byte itself for
    // each case that is not a control.
    int picture;
};

class TTermCellRule : public testing::TestWithParam<TCellCase> {};

TEST_P(TTermCellRule, ShowsPlainBytesAndControlPictures) {
    const TCellCase& c = GetParam();
    const TTermCell cell = TTermLines::CellFor(std::uint8_t(c.byte));
    EXPECT_EQ(cell.Char, c.byte);
    EXPECT_EQ(cell.Control, c.control);
    EXPECT_EQ(cell.Picture, c.picture);
}

// The cases sit on the edges of each range: 0, 9, 31 and 127 are controls, while 32, 126, 128 and
// 255 are not, so bytes above 127 count as plain.
INSTANTIATE_TEST_SUITE_P(Bytes, TTermCellRule,
                         testing::Values(TCellCase{0, true, 0x2400}, TCellCase{9, true, 0x2409},
                                         TCellCase{31, true, 0x241F}, TCellCase{32, false, 32},
                                         TCellCase{'A', false, 'A'}, TCellCase{126, false, 126},
                                         TCellCase{127, true, 0x2421}, TCellCase{128, false, 128},
                                         TCellCase{255, false, 255}));

// Line n as the bytes of its cells.
std::vector<int> Line(const TTermLines& lines, int n) {
    std::vector<int> bytes;
    // Cells are addressed by one flat index, so line n is read from LineStart(n) for LineLength(n)
    // cells; a line past the end has length 0 and yields an empty vector.
    for (int i = 0; i < lines.LineLength(n); ++i)
        bytes.push_back(lines.Cell(lines.LineStart(n) + i).Char);
    return bytes;
}

void AddRange(TTermLines& lines, int from, int to) {
    // Values wrap through the uint8_t cast, so from index 256 on a cell holds its index modulo
    // 256, which is what the reflow test's uint8_t(995) expects.
    for (int i = from; i < to; ++i)
        lines.Add(std::uint8_t(i));
}

TEST(TTermLines, LaysCellsOutInLinesOfTheGivenWidth) {
    TTermLines lines(4);
    EXPECT_EQ(lines.LineCount(), 0);
    AddRange(lines, 0, 10);
    // Ten cells at four per line give lines of 4, 4 and 2, so LineCount includes a partial last
    // line.
    ASSERT_EQ(lines.LineCount(), 3);
    EXPECT_EQ(Line(lines, 0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Line(lines, 2), (std::vector<int>{8, 9}));
    EXPECT_EQ(lines.LineLength(3), 0);

    lines.Clear();
    EXPECT_EQ(lines.CellCount(), 0);
    EXPECT_EQ(lines.LineCount(), 0);
}

TEST(TTermLines, CellsPerLineFollowTheWidth) {
    // The pairs fit width / 14 with a floor of one cell: 27 / 14 is 1, 28 / 14 is 2, 700 / 14 is
    // 50, and 0 or 13 still give one.
    for (auto [width, cells] : {std::pair{0, 1}, {13, 1}, {14, 1}, {27, 1}, {28, 2}, {700, 50}})
        EXPECT_EQ(TTermLines::CellsPerLineFor(width), cells) << width;
}

TEST(TTermLines, A201stLineDropsTheFirst) {
    TTermLines lines(4);
    // 800 cells at 4 per line fill exactly 200 lines, the most the lines keep.
    AddRange(lines, 0, 800);
    ASSERT_EQ(lines.LineCount(), 200);
    lines.Add(0);
    EXPECT_EQ(lines.LineCount(), 200);
    EXPECT_EQ(lines.CellCount(), 797);
    EXPECT_EQ(Line(lines, 0), (std::vector<int>{4, 5, 6, 7}));
}

TEST(TTermLines, CellBeyond35000DropsTheFirstLine) {
    TTermLines lines(200);
    // 35000 cells at 200 per line are only 175 lines, so the line limit is not reached and the
    // cell limit is what is tested.
    for (int i = 0; i < 35000; ++i)
        lines.Add(std::uint8_t(i / 200)); // every line holds its own number
    ASSERT_EQ(lines.CellCount(), 35000);
    lines.Add(0);
    EXPECT_EQ(lines.CellCount(), 34801);
    EXPECT_EQ(lines.Cell(0).Char, 1);
}

TEST(TTermLines, NewWidthReflowsFromTheFirstCell) {
    TTermLines lines(10);
    AddRange(lines, 0, 25);
    // Reflowing 25 cells to 6 per line regroups them from cell 0 as 6, 6, 6, 6 and 1; no old line
    // break is kept.
    lines.SetCellsPerLine(6);
    ASSERT_EQ(lines.LineCount(), 5);
    EXPECT_EQ(Line(lines, 1), (std::vector<int>{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Line(lines, 4), (std::vector<int>{24}));

    // Narrower, the same cells would need more than 200 lines: the first ones go.
    lines.Clear();
    // The width is set back to 10 explicitly, since the reflow above left it at 6.
    lines.SetCellsPerLine(10);
    // 1995 cells at 10 per line are 199 full lines plus one of 5, which makes 200 lines.
    AddRange(lines, 0, 1995); // 200 lines of 10
    // At 5 per line the 1995 cells would need 399 lines; the first 199 lines, 995 cells, go,
    // leaving 1000 cells that start with uint8_t(995).
    lines.SetCellsPerLine(5);
    EXPECT_EQ(lines.LineCount(), 200);
    EXPECT_EQ(lines.CellCount(), 1000);
    EXPECT_EQ(lines.Cell(0).Char, std::uint8_t(995));
}

// ---- the command list --------------------------------------------------------------------

std::vector<std::string> Rows(const TTermCommands& commands) {
    // Each row as its text and its mark joined by a bar, so one string compare checks the number,
    // the command and the handled mark.
    std::vector<std::string> rows;
    for (int i = 0; i < commands.RowCount(); ++i)
        rows.push_back(commands.Row(i).Text + "|" + std::string(commands.Row(i).Mark()));
    return rows;
}

TEST(TTermCommands, NumbersRowsAndMarksHandledOnes) {
    TTermCommands commands;
    commands.Add("'#1F1;'", true);
    // An empty command adds no row and takes no number: the next command becomes row 2.
    commands.Add("", true);
    commands.Add("'#2F1;'", false);
    // A handled command is marked x; an unhandled one has an empty mark.
    EXPECT_EQ(Rows(commands), (std::vector<std::string>{"1 | '#1F1;'|x", "2 | '#2F1;'|"}));

    commands.Clear();
    EXPECT_EQ(commands.RowCount(), 0);
    commands.Add("'#3F1;'", false);
    EXPECT_EQ(Rows(commands), std::vector<std::string>{"1 | '#3F1;'|"}) << "counter restarts";
}

TEST(TTermCommands, KeepsTheNewest51) {
    TTermCommands commands;
    for (int i = 1; i <= 52; ++i)
        commands.Add("c" + std::to_string(i), false);
    // Only the newest 51 rows remain, so c1 is gone while each row keeps the number it got when
    // added.
    ASSERT_EQ(commands.RowCount(), 51);
    EXPECT_EQ(commands.Row(0).Text, "2 | c2");
    EXPECT_EQ(commands.Row(50).Text, "52 | c52");
    // Counter counts every command ever added, the dropped one included, unlike RowCount.
    EXPECT_EQ(commands.Counter(), 52);
}

// ---- the monitor ---------------------------------------------------------------------------

struct TTermMonitorTest : testing::Test {
    // All cells' bytes in order as one string, regardless of where the 80-cell lines break them.
    std::string Raw() const {
        std::string raw;
        for (int i = 0; i < lines.CellCount(); ++i)
            raw += char(lines.Cell(i).Char);
        return raw;
    }
    // Feeds the bytes one at a time through AddRawChar.
    void Send(std::string_view bytes) {
        for (char c : bytes)
            monitor.AddRawChar(std::uint8_t(c));
    }

    TTermMonitor monitor;
    // 80 cells a line, so the short strings in these tests stay on one line.
    TTermLines lines{80};
    TTermCommands commands;
};

TEST_F(TTermMonitorTest, FlushMovesBytesAndCommandsIntoTheModels) {
    // Flush returns false when neither bytes nor commands were pending.
    EXPECT_FALSE(monitor.Flush(lines, commands)) << "nothing arrived";
    Send("x#1F1;");
    monitor.AddCommand("'#1F1;'", true);
    // RawPending reports bytes queued in the monitor that no Flush has moved into the lines yet.
    EXPECT_TRUE(monitor.RawPending());
    EXPECT_TRUE(monitor.Flush(lines, commands));
    EXPECT_FALSE(monitor.RawPending());
    EXPECT_EQ(Raw(), "x#1F1;");
    EXPECT_EQ(Rows(commands), std::vector<std::string>{"1 | '#1F1;'|x"});
    // A second Flush with nothing new returns false, so the first one left nothing behind.
    EXPECT_FALSE(monitor.Flush(lines, commands));
}

// The command arrives after a Flush already moved its bytes; it stays queued on its own and the
// next Flush reports true for it alone.
TEST_F(TTermMonitorTest, CommandAfterItsBytesWereDrainedStillShows) {
    Send("#1F1;");
    monitor.Flush(lines, commands);
    monitor.AddCommand("'#1F1;'", false);
    EXPECT_TRUE(monitor.Flush(lines, commands));
    EXPECT_EQ(commands.RowCount(), 1);
}

TEST_F(TTermMonitorTest, ClearDropsWhatWasPending) {
    Send("ab");
    monitor.Flush(lines, commands);
    Send("cd");
    monitor.AddCommand("'#1F1;'", false);
    // Clear drops both what was already flushed into the models and the bytes cd and the command
    // still queued in the monitor.
    monitor.Clear(lines, commands);
    EXPECT_FALSE(monitor.Busy());
    EXPECT_EQ(lines.CellCount(), 0);
    EXPECT_EQ(commands.RowCount(), 0);
    // Nothing queued before Clear reaches the models through a later Flush.
    EXPECT_FALSE(monitor.Flush(lines, commands));

    Send("e");
    monitor.AddCommand("'#2F1;'", true);
    monitor.Flush(lines, commands);
    EXPECT_EQ(Raw(), "e");
    // The command counter restarted with Clear, so the first new row is numbered 1.
    EXPECT_EQ(Rows(commands), std::vector<std::string>{"1 | '#2F1;'|x"});
}

// ---- a receive thread against the GUI thread --------------------------------------------

// The writer keeps less than one buffer half ahead of what the models show, so every byte
// and command must arrive exactly once, in order. Every tenth byte is followed by a command.
TEST(TTermModelConcurrency, EveryByteAndCommandArrivesOnce) {
    // 30000 / 175 is about 172 lines, and 30000 stays below the 35000-cell limit as well.
    constexpr int Bytes = 30000; // fits the view at 175 cells a line: nothing is dropped
    // RawAhead is the most bytes the writer may have put beyond what the GUI side has shown, two
    // short of the monitor's capacity.
    constexpr int RawAhead = TTermMonitor::RawCapacity - 2;
    constexpr int CommandsAhead = TTermMonitor::CommandCapacity - 2;
    TTermMonitor monitor;
    TTermLines lines(175);
    TTermCommands commands;
    std::atomic<int> cellsShown{0};
    std::atomic<int> commandsShown{0};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < Bytes; ++i) {
            // cellsShown only advances after a Flush, so the writer waits here until the GUI side
            // has taken enough.
            while (i >= cellsShown.load() + RawAhead)
                std::this_thread::yield();
            monitor.AddRawChar(std::uint8_t(i * 7));
            if (i % 10 == 0) {
                const int n = i / 10;
                // Command n may be put only while n is fewer than CommandsAhead past the Counter
                // the GUI side last published.
                while (n >= commandsShown.load() + CommandsAhead)
                    std::this_thread::yield();
                // Command n is named c(n+1) and is handled when n is a multiple of 3, so c1, c4
                // and c7 are marked.
                monitor.AddCommand("c" + std::to_string(n + 1), n % 3 == 0);
            }
        }
        done.store(true);
    });
    for (;;) {
        // done is read before Flush: if the writer had finished by then, a Flush that moves
        // nothing proves every put was already taken; reading it afterwards could miss bytes put
        // in between.
        const bool finished = done.load();
        if (monitor.Flush(lines, commands)) {
            cellsShown.store(lines.CellCount());
            commandsShown.store(int(commands.Counter()));
        } else if (finished && !monitor.RawPending()) {
            break;
        } else {
            std::this_thread::yield();
        }
    }
    writer.join();

    ASSERT_EQ(lines.CellCount(), Bytes);
    for (int i = 0; i < Bytes; ++i)
        ASSERT_EQ(lines.Cell(i).Char, std::uint8_t(i * 7)) << i;
    constexpr int Commands = Bytes / 10;
    // All 3000 commands were counted, one for each byte index divisible by 10.
    ASSERT_EQ(commands.Counter(), Commands);
    for (int r = 0; r < commands.RowCount(); ++r) {
        // Only the newest rows remain, so row r holds command Commands - RowCount + r + 1; with 51
        // rows, row 0 is 2950.
        const int n = Commands - commands.RowCount() + r + 1;
        EXPECT_EQ(commands.Row(r).Text, std::to_string(n) + " | c" + std::to_string(n));
        // Command n was put with index n - 1, so it is handled when (n - 1) % 3 == 0; n = 2950
        // gives 2949, a multiple of 3.
        EXPECT_EQ(commands.Row(r).Handled, (n - 1) % 3 == 0);
    }
}

// A command whose put had finished before Clear began must never show after it.
TEST(TTermModelConcurrency, ClearWhileReceivingDropsEverythingPutBefore) {
    constexpr int Commands = 20000;
    TTermMonitor monitor;
    TTermLines lines;
    TTermCommands commands;
    std::atomic<int> lastPut{0};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 1; i <= Commands; ++i) {
            monitor.AddRawChar('x');
            monitor.AddCommand(std::to_string(i), false);
            lastPut.store(i);
        }
        done.store(true);
    });
    int stale = 0;
    int clears = 0;
    while (!done.load()) {
        // before is read before Clear starts, so every command up to it had finished its put and
        // must be gone afterwards.
        const int before = lastPut.load();
        monitor.Clear(lines, commands);
        ++clears;
        // This Flush can only bring what the writer put after Clear; a row numbered at or below
        // before means Clear let an earlier put through.
        monitor.Flush(lines, commands);
        for (int r = 0; r < commands.RowCount(); ++r) {
            const std::string& row = commands.Row(r).Text;
            // Row text is "<number> | <command>" and each command is its own put index, so the
            // part after " | " is compared with before.
            if (std::stoi(row.substr(row.find(" | ") + 3)) <= before) ++stale;
        }
    }
    writer.join();
    EXPECT_EQ(stale, 0) << "over " << clears << " clears";
}

} // namespace
