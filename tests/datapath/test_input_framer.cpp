// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uInputFramer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TCommands = std::vector<std::string>;

// config is declared before framer, so it is built first and can be passed to it. The tests change
// config after the framer exists (format, first channel, names, text as string) and expect the
// framer to follow those changes.
struct TFramerFixture {
    TInputConfig config;
    TInputFramer framer{config};
    TCommands out;
    TFramerFixture(TInputFormat format) { config.SetFormat(format); }
    // Silent commands get a leading "/", so the flag shows up in a plain list of strings.
    auto Sink() {
        return [this](std::string_view c, bool silent) {
            out.push_back((silent ? "/" : "") + std::string(c));
        };
    }
    // Returns everything collected so far, not just the commands from this call.
    TCommands Stream(std::string_view chars) {
        framer.FeedStream(chars, Sink());
        return out;
    }
    TCommands Datagram(std::string_view d) {
        framer.FeedDatagram(d, Sink());
        return out;
    }
};

struct TLineCase {
    const char* name;
    TInputFormat format;
    std::string input;
    TCommands expected;
};

class TFormatLines : public testing::TestWithParam<TLineCase> {};

// Each case runs on two fresh fixtures, one as a stream and one as a single datagram, and both
// must give the same commands. Every input ends with a line end, so the stream form sees the last
// line finished.
TEST_P(TFormatLines, StreamAndDatagramGiveTheSameCommands) {
    const TLineCase& c = GetParam();
    TFramerFixture stream(c.format);
    EXPECT_EQ(stream.Stream(c.input), c.expected) << "stream";
    TFramerFixture datagram(c.format);
    EXPECT_EQ(datagram.Datagram(c.input), c.expected) << "datagram";
}

// Columns take channels by position from 1. In "1,,abc,4" the empty field and the text field send
// nothing, but "4" still lands on channel 4. Names get channels in order of first appearance. JSON
// leaves go in document order: true becomes F1, a string goes as S, and null sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TFormatLines,
    testing::Values(
        TLineCase{
            "Comma", TInputFormat::Columns, "12.5,3.1,0.7\n", {"#1F12.5;", "#2F3.1;", "#3F0.7;"}},
        TLineCase{"SemicolonWithDecimalComma",
                  TInputFormat::Columns,
                  "1,5;-2,25\r\n",
                  {"#1F1,5;", "#2F-2,25;"}},
        TLineCase{
            "TabsAndBlanks", TInputFormat::Columns, "  1\t2 \t 3\n", {"#1F1;", "#2F2;", "#3F3;"}},
        TLineCase{
            "BlankRuns", TInputFormat::Columns, "1   2e3    -4\n", {"#1F1;", "#2F2e3;", "#3F-4;"}},
        TLineCase{"EmptyAndTextFieldsLeaveTheirChannel",
                  TInputFormat::Columns,
                  "1,,abc,4\n",
                  {"#1F1;", "#4F4;"}},
        TLineCase{"HashLineIsCommands",
                  TInputFormat::Columns,
                  "#7F1;#8SHallo;\n1,2\n",
                  {"#7F1;", "#8SHallo;", "#1F1;", "#2F2;"}},
        TLineCase{"SilentCommandLine", TInputFormat::NameValue, "/#7F1;\n", {"/#7F1;"}},
        TLineCase{"Pairs",
                  TInputFormat::NameValue,
                  "temp:21.5,hum:40\ntemp:22\n",
                  {"#1F21.5;", "#2F40;", "#1F22;"}},
        TLineCase{"PlotterLines",
                  TInputFormat::NameValue,
                  ">a:1.5\n>b:12345:2|g\n>a:3\n",
                  {"#1F1.5;", "#2F2;", "#1F3;"}},
        TLineCase{"PairsWithBlanks",
                  TInputFormat::NameValue,
                  "x:1 y:2\tz:3\n",
                  {"#1F1;", "#2F2;", "#3F3;"}},
        TLineCase{"JsonLeavesByPath",
                  TInputFormat::Json,
                  R"({"temp":21.5,"hum":{"rel":40},"a":[7,"on"],"ok":true,"n":null})"
                  "\n",
                  {"#1F21.5;", "#2F40;", "#3F7;", "#4Son;", "#5F1;"}},
        TLineCase{"JsonTextWithHashIsNotSent",
                  TInputFormat::Json,
                  R"({"s":"#9F1;","v":2})"
                  "\n",
                  {"#1F2;"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines are not parsed here: "12,3\n" between commands is noise to the command framer, and the
// last command needs no line end.
TEST(InputFramer, CommandFormIsTheCommandFramerUnchanged) {
    TFramerFixture f(TInputFormat::Commands);
    // No line ends needed, and no line form read.
    EXPECT_EQ(f.Stream("#5F1;#6F2;12,3\n/#7F3;"), (TCommands{"#5F1;", "#6F2;", "/#7F3;"}));
}

// The table holds hum on 10 and temp on 42. The unknown name "new" gets the first free channel
// counting from 10, which is 11 because 10 is taken, and it is added to the table under that
// channel.
TEST(InputFramer, NamesKeepTheirChannelsAndATableEntryWins) {
    TFramerFixture f(TInputFormat::NameValue);
    f.config.SetFirstChannel(10);
    f.config.Names().SetEntries({{"hum", 10}, {"temp", 42}});
    EXPECT_EQ(f.Stream("temp:1,hum:2,new:3\n"), (TCommands{"#42F1;", "#10F2;", "#11F3;"}));
    EXPECT_EQ(f.config.Names().NameOf(11), "new");
    EXPECT_EQ(f.config.Dropped(), 0u);
}

// "auf" goes out as a string on channel 2. "x#y" holds a '#', so nothing is sent for it, as in the
// JSON case.
TEST(InputFramer, TextColumnsGoAsStringsWhenAsked) {
    TFramerFixture f(TInputFormat::Columns);
    f.config.SetTextAsString(true);
    EXPECT_EQ(f.Stream("1,auf,x#y\n"), (TCommands{"#1F1;", "#2Sauf;"}));
}

// Each of the four bad inputs adds one to Dropped and yields no command: a cut-short object,
// nesting 40 levels deep, bytes that are not UTF-8, and a 100000-character line. The last datagram
// shows the framer still works afterwards.
TEST(InputFramer, BadInputIsCountedAndDroppedWithoutStopping) {
    TFramerFixture f(TInputFormat::Json);
    const std::string deep = std::string(40, '[') + "1" + std::string(40, ']');
    f.Datagram(R"({"a":1)");                   // cut short
    f.Datagram(deep);                          // too deep
    f.Datagram("{\"a\":\"\xff\xfe\"}");        // not UTF-8
    f.Stream(std::string(100000, 'x') + "\n"); // overlong line
    EXPECT_TRUE(f.out.empty());
    EXPECT_EQ(f.config.Dropped(), 4u);
    EXPECT_EQ(f.Datagram(R"({"a":1})"), (TCommands{"#1F1;"}));
}

// Each datagram brings a new name. Only ChannelCount - 1 of them get a channel and a command;
// every later one is counted as dropped.
TEST(InputFramer, TenThousandNamesFillTheChannelsAndNoMore) {
    TFramerFixture f(TInputFormat::NameValue);
    for (int i = 0; i < 10000; ++i)
        f.framer.FeedDatagram("n" + std::to_string(i) + ":1", f.Sink());
    EXPECT_EQ(f.config.Names().Entries().size(), std::size_t(ChannelCount - 1));
    EXPECT_EQ(f.out.size(), std::size_t(ChannelCount - 1));
    EXPECT_GE(f.config.Dropped(), 10000u - (ChannelCount - 1));
}

struct TDetectCase {
    const char* name;
    std::string input;
    TInputFormat detected;
    TCommands expected;
};

class TDetect : public testing::TestWithParam<TDetectCase> {};

// Detection runs inside the framer: the format stays Detect in config, and the settled form is
// read back through Detected().
TEST_P(TDetect, SettlesOnTheFormAndKeepsIt) {
    TFramerFixture f(TInputFormat::Detect);
    EXPECT_EQ(f.Stream(GetParam().input), GetParam().expected);
    EXPECT_EQ(f.config.Detected(), GetParam().detected);
}

// Columns: "1,2" is the possible tail; "3,4" and "5,6" agree, and both are sent from the second
// line on. NothingToTell: no form settles, Detected stays Detect and nothing is sent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TDetect,
    testing::Values(
        // The first line may be the tail of one: two lines in agreement decide.
        TDetectCase{"Pairs",
                    "mp:2\na:1.5,b:2\na:3,b:4\n",
                    TInputFormat::NameValue,
                    {"#1F1.5;", "#2F2;", "#1F3;", "#2F4;"}},
        TDetectCase{"Columns",
                    "1,2\n3,4\n5,6\n",
                    TInputFormat::Columns,
                    {"#1F3;", "#2F4;", "#1F5;", "#2F6;"}},
        TDetectCase{"Json", "\"x\":1}\n{\"x\":2}\n{\"x\":3}\n", TInputFormat::Json, {"#1F3;"}},
        // Commands need no line ends.
        TDetectCase{"Commands", "garbage#5F1;#6F2;", TInputFormat::Commands, {"#5F1;", "#6F2;"}},
        TDetectCase{"NothingToTell", "hello\nworld\n", TInputFormat::Detect, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting the format again, even to the same Detect, makes the framer forget the form it settled
// on.
TEST(InputFramer, DetectedFormIsForgottenWhenTheFormatChanges) {
    TFramerFixture f(TInputFormat::Detect);
    f.Datagram("{\"a\":1}");
    EXPECT_EQ(f.config.Detected(), TInputFormat::Json);
    f.config.SetFormat(TInputFormat::Detect);
    EXPECT_EQ(f.config.Detected(), TInputFormat::Detect);
}

// Leaves are named topic/key and take channels from 20 upward in document order: t on 20, h on 21.
// A bare number is no document with leaves: the call returns false and sends nothing.
TEST(InputFramer, MappedTopicDocumentsNameLeavesAfterTheTopic) {
    TFramerFixture f(TInputFormat::Json);
    EXPECT_TRUE(f.framer.FeedMappedDocument("lab/k", 20, R"({"t":1,"h":2})", f.Sink()));
    EXPECT_FALSE(f.framer.FeedMappedDocument("lab/k", 20, "21.5", f.Sink()));
    EXPECT_EQ(f.out, (TCommands{"#20F1;", "#21F2;"}));
    EXPECT_EQ(f.config.Names().Find("lab/k/h"), 21);
}

// SetEntries skips the second "temp", "x" on channel 3 (already taken) and the empty name. The
// text form writes "#channel name" with space and '%' percent-encoded. Read back, "#1000 big" and
// "#x bad" are skipped, so the entries match.
TEST(ChannelNames, TableSurvivesItsFileLine) {
    TChannelNames names;
    names.SetEntries({{"temp", 3}, {"hum rel", 4}, {"50%", 999}, {"temp", 5}, {"x", 3}, {"", 7}});
    EXPECT_EQ(names.Text(), "#3 temp #4 hum%20rel #999 50%25");
    TChannelNames read;
    read.SetText(names.Text() + " #1000 big #x bad");
    EXPECT_EQ(read.Entries(), names.Entries());
}

// The page edits what it showed; a name learned meanwhile stays, a name removed goes.
TEST(ChannelNames, AnEditKeepsNamesLearnedSinceTheTableWasShown) {
    // Resolve("late", 1) gives the first free channel from 1, which is 4 since 1 to 3 are taken.
    // Edit removes shown names that are missing from the edit (c), changes b to 9 and keeps late,
    // which was never shown.
    TChannelNames names;
    names.SetEntries({{"a", 1}, {"b", 2}, {"c", 3}});
    const std::vector<std::string> shown{"a", "b", "c"};
    EXPECT_EQ(names.Resolve("late", 1), 4);
    names.Edit(shown, {{"a", 1}, {"b", 9}});
    EXPECT_EQ(names.Entries(), (std::vector<TNamedChannel>{{"a", 1}, {"b", 9}, {"late", 4}}));
}

TEST(InputEscapes, DecodeAndEncodeAreInverse) {
    EXPECT_EQ(DecodeEscapes("MEAS?\\r\\n\\x02\\\\\\q\\x4"), "MEAS?\r\n\x02\\\\q\\x4");
    EXPECT_EQ(EncodeEscapes("A\r\n\x02\\"), "A\\r\\n\\x02\\\\");
    EXPECT_EQ(DecodeEscapes(EncodeEscapes("x\x01\ty")), "x\x01\ty");
}

} // namespace
