// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using TFramed = std::vector<std::pair<std::string, bool>>;

// Sink handed to FeedStream and FeedDatagram: each delivered command is appended, with its silent
// flag, to the vector that out points to. The caller keeps that vector alive for the whole feed
// call.
struct TCollector {
    TFramed* out;
    void operator()(std::string_view command, bool silent) const {
        out->emplace_back(command, silent);
    }
};

// Works on a framer the caller owns, so a test can feed several chunks in a row and see state
// carry over. The result holds only the commands completed during this call, because each call
// starts a new vector.
TFramed FrameStream(TCommandFramer& framer, std::string_view chars) {
    TFramed framed;
    framer.FeedStream(chars, TCollector{&framed});
    return framed;
}

// One-shot form: a new framer, so nothing from earlier input can leak in.
TFramed FrameStream(std::string_view chars) {
    TCommandFramer framer;
    return FrameStream(framer, chars);
}

// One framer takes every datagram in turn, so the cases can check that nothing carries from one
// datagram to the next. Commands from all datagrams are collected in order into one list.
TFramed FrameDatagrams(const std::vector<std::string>& datagrams) {
    TCommandFramer framer;
    TFramed framed;
    for (const auto& d : datagrams)
        framer.FeedDatagram(d, TCollector{&framed});
    return framed;
}

std::string Filled(std::size_t n, char c = 'A') {
    return std::string(n, c);
}

// The name field becomes the gtest parameter name through the lambda at the end of the
// instantiation, so it must hold only letters, digits or underscores.
struct TStreamCase {
    const char* name;
    std::string input;
    TFramed expected;
};

class TStreamFraming : public testing::TestWithParam<TStreamCase> {};

TEST_P(TStreamFraming, DeliversCommandsWithSilentFlag) {
    EXPECT_EQ(FrameStream(GetParam().input), GetParam().expected);
}

// A command of exactly the maximum length: "#", channel 5, "S", payload, ";".
const std::string Longest = "#5S" + Filled(MaxCommandLength - 4) + ";";
// One payload character more than Longest: "#5S" is 3, the payload is MaxCommandLength - 3 and ";"
// is 1, giving MaxCommandLength + 1 characters.
const std::string OneTooLong = "#5S" + Filled(MaxCommandLength - 3) + ";";

// In RestartJudgedOnCharBeforeIt, a '#' inside a command starts it over, and silence is taken from
// the character just before that '#'. In LfAfterDroppedTabStillChecksStoredChar the tab is never
// stored, so the LF follows the stored CR and is dropped. In RestOfOverlongIsNoise, no '#' follows
// the dropped command, so "5F1;" delivers nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TStreamFraming,
    testing::Values(
        TStreamCase{"SilentThenNormal", "x/#7F1;#8F2;", {{"#7F1;", true}, {"#8F2;", false}}},
        TStreamCase{"SlashAtStreamStartIsSilent", "/#7F1;", {{"#7F1;", true}}},
        TStreamCase{"HashRestartsCommand", "#7F1#8F2;", {{"#8F2;", false}}},
        TStreamCase{"RestartJudgedOnCharBeforeIt", "#7F1/#8F2;", {{"#8F2;", true}}},
        TStreamCase{"SlashBeforeControlCharIsNotSilent", "/\n#7F1;", {{"#7F1;", false}}},
        TStreamCase{"NoiseBetweenCommandsIgnored",
                    "ab;c#1F1;xyz;\r\n#2S ok;",
                    {{"#1F1;", false}, {"#2S ok;", false}}},
        TStreamCase{"CrLfKeptAsCr", "#5SA\r\nB;", {{"#5SA\rB;", false}}},
        TStreamCase{"LoneLfKept", "#5SA\nB;", {{"#5SA\nB;", false}}},
        TStreamCase{
            "LfAfterDroppedTabStillChecksStoredChar", "#5SA\r\t\nB;", {{"#5SA\rB;", false}}},
        TStreamCase{"TwoCrKept", "#5SA\r\rB;", {{"#5SA\r\rB;", false}}},
        TStreamCase{"TabAndOtherControlsDropped",
                    std::string("#5SA\t\x01\x1f", 7) + std::string("\0B;", 3),
                    {{"#5SAB;", false}}},
        TStreamCase{"DelAndHighBytesKept", "#5S\x7f\xe4;", {{"#5S\x7f\xe4;", false}}},
        TStreamCase{"OnlyFirstSemicolonEnds", "#5F1;;;", {{"#5F1;", false}}},
        TStreamCase{"NoHashNothing", "5F1;abc\r\n", {}},
        TStreamCase{"LongestCommandDelivered", Longest, {{Longest, false}}},
        TStreamCase{"OverlongDroppedNextStartsFresh", OneTooLong + "#8F2;", {{"#8F2;", false}}},
        TStreamCase{
            "ThreeHundredCharsThenFreshCommand", "#" + Filled(300) + "#8F2;", {{"#8F2;", false}}},
        TStreamCase{"RestOfOverlongIsNoise", "#" + Filled(300) + "5F1;", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A "/" at the end of one feed still makes a '#' at the start of the next feed silent. The
// half-read "#7F" keeps InCommand true until "1;" completes it.
TEST(TStreamFramingState, CommandsAndSilenceSpanFeedCalls) {
    TCommandFramer framer;
    EXPECT_TRUE(FrameStream(framer, "x/").empty());
    EXPECT_TRUE(FrameStream(framer, "#7F").empty());
    EXPECT_TRUE(framer.InCommand());
    EXPECT_EQ(FrameStream(framer, "1;"), (TFramed{{"#7F1;", true}}));
    EXPECT_FALSE(framer.InCommand());
}

// After DropCommand, "3;" completes nothing, and the "/" that came before the drop is forgotten
// too.
TEST(TStreamFramingState, DroppedCommandIsNeverCompleted) {
    TCommandFramer framer;
    EXPECT_TRUE(FrameStream(framer, "#5F12/").empty());
    framer.DropCommand();
    EXPECT_FALSE(framer.InCommand());
    // The rest of the old command is noise; the "/" before the drop does not
    // make the next command silent.
    EXPECT_TRUE(FrameStream(framer, "3;").empty());
    EXPECT_EQ(FrameStream(framer, "#6F1;"), (TFramed{{"#6F1;", false}}));
}

struct TDatagramCase {
    const char* name;
    std::vector<std::string> datagrams;
    TFramed expected;
};

class TDatagramFraming : public testing::TestWithParam<TDatagramCase> {};

TEST_P(TDatagramFraming, DeliversCommandsOfEachDatagramAlone) {
    EXPECT_EQ(FrameDatagrams(GetParam().datagrams), GetParam().expected);
}

// NeverJoined: a command left open at the end of a datagram is discarded, so the ";" in the next
// datagram ends nothing. OverlongDropsRestOfDatagram: "#8F2;" after the overlong command is lost
// in this datagram, while the stream case OverlongDroppedNextStartsFresh delivers it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TDatagramFraming,
    testing::Values(
        TDatagramCase{"SeveralPerDatagram", {"#1F1;xx#2F2;"}, {{"#1F1;", false}, {"#2F2;", false}}},
        TDatagramCase{"NeverJoined", {"#1F1", ";"}, {}},
        TDatagramCase{"UnfinishedDroppedAtEnd",
                      {"#1F1;#2F", "2;#3F3;"},
                      {{"#1F1;", false}, {"#3F3;", false}}},
        TDatagramCase{"SlashInDatagramSilent", {"/#3F5;"}, {{"#3F5;", true}}},
        TDatagramCase{"SlashEndingPreviousDatagramNotCarried", {"x/", "#3F5;"}, {{"#3F5;", false}}},
        TDatagramCase{"CrLfKeptAsCr", {"#5SA\r\nB;"}, {{"#5SA\rB;", false}}},
        TDatagramCase{"LongestCommandDelivered", {Longest}, {{Longest, false}}},
        TDatagramCase{
            "OverlongDropsRestOfDatagram", {OneTooLong + "#8F2;", "#9F3;"}, {{"#9F3;", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A datagram starts clean: the stream's open "#5F1" and its pending silence are both discarded. So
// "2;" completes nothing and "#6F1;" is not silent.
TEST(TDatagramFramingState, UnfinishedStreamCommandDoesNotLeakIntoDatagram) {
    TCommandFramer framer;
    EXPECT_TRUE(FrameStream(framer, "/#5F1").empty());
    TFramed framed;
    framer.FeedDatagram("2;#6F1;", TCollector{&framed});
    EXPECT_EQ(framed, (TFramed{{"#6F1;", false}}));
    EXPECT_FALSE(framer.InCommand());
}

// previousStored is the last character kept in the command, not the last one received.
struct TControlCase {
    char c;
    char previousStored;
    bool drops;
};

// CR is always kept. LF is kept unless it follows a stored CR. Every other character below space
// is dropped, while space, DEL and bytes above 0x7F are kept.
TEST(TDropsControlChar, KeepsCrAndLoneLfDropsTheRest) {
    const TControlCase cases[] = {
        {'\r', 'A', false},   {'\r', '\r', false},
        {'\n', 'A', false},   {'\n', '\r', true},
        {'\t', 'A', true},    {'\0', 'A', true},
        {'\x1f', 'A', true},  {' ', 'A', false},
        {'\x7f', 'A', false}, {static_cast<char>(0xe4), 'A', false},
    };
    // The byte is printed as unsigned, so 0xe4 shows as 228 and not as a negative number.
    for (const auto& c : cases)
        EXPECT_EQ(DropsControlChar(c.c, c.previousStored), c.drops)
            << "code " << int(static_cast<unsigned char>(c.c));
}

} // namespace
