// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uConsole.h"

#include "project/uFileLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using TLines = std::vector<std::string>;

// Copies the view's lines into a vector so they compare with TLines in EXPECT_EQ.
TLines LinesOf(const TConsole& console) {
    return {console.Lines().begin(), console.Lines().end()};
}

void Feed(TConsole& console, std::initializer_list<std::string_view> payloads) {
    for (std::string_view payload : payloads)
        console.Put(payload);
}

// ---- the view ---------------------------------------------------------------------

struct TLineCase {
    // Also serves as the test name, taken by the name generator of the instantiation below.
    const char* name;
    std::vector<std::string_view> payloads; // as the hub hands them over: type letter first
    TLines lines;
};

class TConsoleLineRules : public testing::TestWithParam<TLineCase> {};

TEST_P(TConsoleLineRules, BreakTheTextIntoLines) {
    TConsole console;
    // The view takes text only when active, and Flush moves what was put into Lines.
    console.SetActive(true);
    for (std::string_view payload : GetParam().payloads)
        console.Put(payload);
    console.Flush();
    EXPECT_EQ(LinesOf(console), GetParam().lines);
}

// In the source, "\\n" is a backslash followed by n, the escape the console breaks lines on, while
// "\r" and "\n" are real control characters. "SA\\nB\\nC" drops the type letter and splits into
// three lines, the last still open. "SA\r\nB" breaks at both CR and LF, leaving an empty line
// between. In "SA\rB\\nC\nD" the CR stays inside the first line. A backslash ending one payload
// and an n starting the next do not form a break.
INSTANTIATE_TEST_SUITE_P(
    Texts, TConsoleLineRules,
    testing::Values(
        TLineCase{"BackslashNTwiceLeavesTheRestOpen", {"SA\\nB\\nC"}, {"A", "B", "C"}},
        TLineCase{"NumberShownAsSent", {"F1.50"}, {"1.50"}},
        TLineCase{"TextWithoutBreakContinuesTheLine", {"SHallo", "SWelt\\n"}, {"HalloWelt", ""}},
        TLineCase{"CrAndLfEachBreak", {"SA\r\nB"}, {"A", "", "B"}},
        TLineCase{"CrLfBeforeTheLastPairStayInTheText", {"SA\rB\\nC\nD"}, {"A\rB", "C", "D"}},
        TLineCase{"OnlyBreaks", {"S\\n\\n"}, {"", "", ""}},
        TLineCase{"TypeLetterOnlyOrNothing", {"S", ""}, {""}},
        TLineCase{"LoneBackslashIsText", {"SA\\", "Sn"}, {"A\\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TConsoleView, KeepsTheNewest201Lines) {
    TConsole console;
    console.SetActive(true);
    // L0 opens the first line, and each loop step closes the previous line and opens L{i}, so
    // after 200 steps the view holds L0 to L200: 201 lines.
    console.Put("SL0");
    for (int i = 1; i <= 200; ++i) {
        console.Put("S\\nL" + std::to_string(i));
        console.Flush();
    }
    ASSERT_EQ(console.Lines().size(), 201u);
    EXPECT_EQ(console.Lines().front(), "L0");

    // One more line pushes L0 out, because the view keeps only the newest 201.
    console.Put("S\\nL201");
    console.Flush();
    ASSERT_EQ(console.Lines().size(), 201u);
    EXPECT_EQ(console.Lines().front(), "L1");
    EXPECT_EQ(console.Lines().back(), "L201");
    // The first line kept is line 1 of all lines ever shown; a clear numbers on.
    EXPECT_EQ(console.FirstNumber(), 1u);
    // Lines ever shown are numbered 0 to 201, so after Clear the next number is 202.
    console.Clear();
    EXPECT_EQ(console.FirstNumber(), 202u);
}

TEST(TConsoleView, ClearLeavesOneBlankLineThatTextContinues) {
    TConsole console;
    console.SetActive(true);
    Feed(console, {"SA\\nB"});
    console.Flush();
    console.Clear();
    // Clear keeps a single line holding one space, and later text is appended to it, giving " C".
    EXPECT_EQ(LinesOf(console), TLines{" "});
    Feed(console, {"SC"});
    console.Flush();
    EXPECT_EQ(LinesOf(console), TLines{" C"});
}

TEST(TConsoleView, AcceptsOnlyWhenActiveOrRecording) {
    TConsole console;
    for (bool active : {false, true})
        for (bool recording : {false, true}) {
            console.SetActive(active);
            console.SetRecording(recording);
            EXPECT_EQ(console.Accepting(), active || recording) << active << recording;
        }
}

TEST(TConsoleView, FlushTellsWhetherTheLinesChanged) {
    TConsole console;
    EXPECT_FALSE(console.Flush()) << "nothing received";

    // Recording without being active: the text is taken for the file, but Flush reports no change
    // and the view keeps its one empty line.
    console.SetRecording(true); // accepting, but not shown
    Feed(console, {"SA\\nB"});
    const auto revision = console.Revision();
    EXPECT_FALSE(console.Flush());
    EXPECT_EQ(console.Revision(), revision);
    EXPECT_EQ(LinesOf(console), TLines{""});

    console.SetActive(true);
    Feed(console, {"S"});
    EXPECT_FALSE(console.Flush()) << "an empty text changes nothing";
    Feed(console, {"SC"});
    EXPECT_TRUE(console.Flush());
    EXPECT_NE(console.Revision(), revision);
}

// ---- the record file ----------------------------------------------------------------

constexpr const char* Header = "--- 05.03.2024 14:07:09 ---\n";

// std::tm counts years from 1900 and months from 0; Header is the line the console writes for this
// clock reading.
std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}

// A console in a project of its own folder, with a clock that always says the same.
class TConsoleRecord : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so pattern then names the new folder.
        char pattern[] = "/tmp/console_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/";
        // ProjectPath is shared static state. It is saved and pointed at the temporary folder so
        // the default record file lands there, and TearDown restores it.
        savedProjectPath = TFileLoad::ProjectPath;
        TFileLoad::ProjectPath = folder;
        // A fixed clock makes every header written equal to Header.
        console.SetClock(FixedTime);
    }
    void TearDown() override {
        // Stop comes first so the record file is closed before it is unlinked; rmdir only removes
        // the folder once these three names are gone and nothing else was created.
        console.Stop();
        TFileLoad::ProjectPath = savedProjectPath;
        for (const char* name : {"ConsoleLog.txt", "other.txt", "record.dat"})
            ::unlink((folder + name).c_str());
        ::rmdir(folder.c_str());
    }

    std::string Content(const std::string& name = "ConsoleLog.txt") const {
        std::ifstream in(folder + name, std::ios::binary);
        // Returns "<missing>" rather than an empty string, so an absent file and an empty one stay
        // distinguishable.
        if (!in) return "<missing>";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string folder;
    std::string savedProjectPath;
    TConsole console;
};

TEST_F(TConsoleRecord, OpensOnStartWhenRecordingAndAppendsOnTheNextStart) {
    console.SetRecording(true);
    EXPECT_FALSE(console.FileOpen()) << "switched on while disconnected";
    EXPECT_EQ(Content(), "<missing>");

    // Start opens the file because recording is on, and writes the header without waiting for a
    // flush.
    console.Start();
    EXPECT_TRUE(console.FileOpen());
    EXPECT_EQ(Content(), Header) << "the header is on disk at once";
    Feed(console, {"SA\\nB"});
    console.Flush();
    EXPECT_EQ(Content(), std::string(Header) + "A\nB") << "each flush reaches the disk";
    console.Stop();
    EXPECT_FALSE(console.FileOpen());

    // The second Start appends to the file: the open line B is ended with a newline before the
    // next header.
    console.Start();
    Feed(console, {"SC"});
    console.Stop();
    EXPECT_EQ(Content(), std::string(Header) + "A\nB\n" + Header + "C");
    EXPECT_EQ(console.Failure().Kind, TRecordFailure::None);
}

TEST_F(TConsoleRecord, NothingReceivedBeforeStopOrSwitchingOffIsLost) {
    console.SetActive(true);
    console.Start();
    EXPECT_FALSE(console.FileOpen()) << "not recording";
    console.SetRecording(true);
    EXPECT_TRUE(console.FileOpen()) << "switched on while connected";
    Feed(console, {"S1\\n", "S2"});
    // No Flush is called: switching recording off writes what was put, as the file content shows.
    console.SetRecording(false);
    EXPECT_FALSE(console.FileOpen());
    EXPECT_EQ(Content(), std::string(Header) + "1\n2");

    console.SetRecording(true);
    Feed(console, {"S3"});
    console.Stop();
    EXPECT_EQ(Content(), std::string(Header) + "1\n2\n" + Header + "3");
    // The view joins "2" and "3" on one open line, while the file separates them by the new
    // header.
    EXPECT_EQ(LinesOf(console), (TLines{"1", "23"})) << "the view got them too";
}

TEST_F(TConsoleRecord, ChosenFileIsKeptRelativeAndStartsAfresh) {
    console.SetRecording(true);
    console.Start();
    // Choosing a file is refused while one is open, and the name stays the default.
    EXPECT_FALSE(console.ChooseRecordFile(folder + "other.txt")) << "refused while open";
    EXPECT_EQ(console.RecordFileName(), "ConsoleLog.txt");
    console.Stop();
    // The default file is continued by the next Start.
    EXPECT_TRUE(console.ContinueFile());

    // A path inside the project folder is stored relative to it, while one outside stays absolute,
    // as the next two checks show.
    ASSERT_TRUE(console.ChooseRecordFile(folder + "other.txt"));
    EXPECT_EQ(console.RecordFileName(), "other.txt");
    // A chosen file is not continued: the next Start overwrites it, as shown at the end with a
    // file that held "old".
    EXPECT_FALSE(console.ContinueFile());
    ASSERT_TRUE(console.ChooseRecordFile("/elsewhere/log.txt"));
    EXPECT_EQ(console.RecordFileName(), "/elsewhere/log.txt");

    // An earlier file of the chosen name is overwritten, not continued.
    std::ofstream(folder + "other.txt") << "old\n";
    ASSERT_TRUE(console.ChooseRecordFile(folder + "other.txt"));
    console.Start();
    console.Stop();
    EXPECT_EQ(Content("other.txt"), Header);
}

// A file recorder without a name writes "record.dat"; the console never does.
TEST_F(TConsoleRecord, EmptyNameRecordsIntoTheConsolesOwnDefaultFile) {
    console.SetRecordFileName("");
    console.SetRecording(true);
    console.Start();
    EXPECT_EQ(Content("ConsoleLog.txt"), Header);
    EXPECT_EQ(Content("record.dat"), "<missing>");
}

TEST_F(TConsoleRecord, FileThatCannotBeOpenedIsReportedAndTheViewGoesOn) {
    // The subfolder "missing" does not exist, so the open fails, and Failure keeps the kind, the
    // full path and a non-zero Error.
    const std::string path = folder + "missing/log.txt";
    console.SetRecordFileName(path);
    console.SetActive(true);
    console.SetRecording(true);
    console.Start();
    EXPECT_FALSE(console.FileOpen());
    EXPECT_EQ(console.Failure().Kind, TRecordFailure::CannotOpen);
    EXPECT_EQ(console.Failure().Path, path);
    EXPECT_NE(console.Failure().Error, 0);
    // The view still takes text while the file is out.
    Feed(console, {"SA"});
    EXPECT_TRUE(console.Flush());
    EXPECT_EQ(LinesOf(console), TLines{"A"});
    console.Stop();

    // Setting a name that can be opened and starting again clears the failure.
    console.SetRecordFileName("ConsoleLog.txt");
    console.Start();
    EXPECT_EQ(console.Failure().Kind, TRecordFailure::None) << "a later opening succeeded";
}

TEST_F(TConsoleRecord, FailedWriteIsReported) {
    // The file may not grow past 5 bytes: the header fails as on a full disk.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Growing a file past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process;
    // ignoring it makes the write fail instead.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Five bytes are fewer than the header line, so the header write at Start already fails.
    small.rlim_cur = 5;
    ::setrlimit(RLIMIT_FSIZE, &small);
    console.SetRecordFileName("record.dat");
    console.SetActive(true);
    console.SetRecording(true);
    console.Start();
    const TRecordFailure atStart = console.Failure();
    Feed(console, {"SA"});
    console.Flush();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(atStart.Kind, TRecordFailure::CannotWrite);
    // The reported path is the full path in the project folder, although the name set was
    // relative.
    EXPECT_EQ(atStart.Path, folder + "record.dat");
    EXPECT_EQ(console.Failure().Kind, TRecordFailure::CannotWrite);
    EXPECT_EQ(LinesOf(console), TLines{"A"});
}

TEST_F(TConsoleRecord, APathThatNamesNoRegularFileIsRefusedAtOnce) {
    // With a reader the FIFO would take the lines; without one the open would wait for ever.
    const std::string fifo = folder + "record.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A non-blocking reader gives the FIFO a reader while the console tries it; the console must
    // still refuse it because it is not a regular file.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    console.SetRecordFileName(fifo);
    console.SetActive(true);
    console.SetRecording(true);
    console.Start();
    EXPECT_FALSE(console.FileOpen());
    EXPECT_EQ(console.Failure().Kind, TRecordFailure::CannotOpen);
    console.Stop();
    ::close(reader);
    // Without any reader, a blocking open for writing would never return, so this Start must
    // return with no file open.
    console.Start();
    EXPECT_FALSE(console.FileOpen()) << "without a reader: refused, not waiting";
}

// ---- a receive thread against the GUI thread ------------------------------------------

int Number(std::string_view text) {
    int n = -1;
    // from_chars leaves n untouched when the text does not start with digits, so a line without a
    // number gives -1.
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

// The writer keeps less than one buffer half ahead of what the view shows, so every text
// must arrive exactly once, in order, in the view and in the record file.
TEST(TConsoleConcurrency, EveryTextArrivesOnceInViewAndFile) {
    constexpr int Items = 3000;
    constexpr int Ahead = TConsole::BufferCapacity - 2;
    char pattern[] = "/tmp/console_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/log.txt";

    std::string expected = Header;
    {
        TConsole console;
        console.SetClock(FixedTime);
        console.SetRecordFileName(path);
        console.SetActive(true);
        console.SetRecording(true);
        console.Start();
        std::atomic<int> shown{-1}; // the last number the view holds
        std::atomic<bool> done{false};
        std::thread writer([&] {
            for (int i = 0; i < Items; ++i) {
                // The writer runs at most Ahead texts past the last number shown: with shown = -1
                // it puts 0 to Ahead - 1, then waits.
                while (i > shown.load() + Ahead)
                    std::this_thread::yield();
                console.Put("F" + std::to_string(i) + "\\n");
            }
            done.store(true);
        });
        bool ordered = true;
        for (;;) {
            // As in the other drains, finished is read before Flush, so a false Flush after the
            // writer ended means everything is shown.
            const bool finished = done.load();
            if (!console.Flush()) {
                if (finished) break;
                std::this_thread::yield();
                continue;
            }
            // Every text closes its line: the newest number stands before the open line.
            const auto& lines = console.Lines();
            // The last line is the open empty one and is skipped; each other line must be one
            // above the line before it, even after old lines have left the top.
            for (std::size_t i = 1; i + 1 < lines.size(); ++i)
                if (Number(lines[i]) != Number(lines[i - 1]) + 1) ordered = false;
            // A true Flush means at least one text closed its line, so at least two lines exist
            // here.
            shown.store(Number(lines[lines.size() - 2]));
        }
        writer.join();
        EXPECT_TRUE(ordered);
        EXPECT_EQ(shown.load(), Items - 1);
        EXPECT_EQ(console.Lines().back(), "");
        console.Stop();
    }
    // The console was destroyed with its block, so the file is complete; it must hold the header
    // and then each number on its own line, with the type letter F dropped.
    for (int i = 0; i < Items; ++i)
        expected += std::to_string(i) + "\n";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), expected);
    ::unlink(path.c_str());
    ::rmdir(pattern);
}

} // namespace
