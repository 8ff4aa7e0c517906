// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uCommand.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// ---- form checks -----------------------------------------------------------

struct TSplitCase {
    std::string command;
    bool ok;
    int channel = 0;
    char type = 0;
    std::string payload = {};
};

TEST(TSplitCommand, ChecksFormAndSplitsParts) {
    // Accepted forms are '#', one to three digits giving 0 to 999, an upper-case F or S, the
    // payload and a closing ';'; the first letter decides the type, so "#1S2F3;" is a text command
    // with payload "2F3".
    const TSplitCase cases[] = {
        {"#5F1,5;", true, 5, 'F', "1,5"},
        {"#05F2;", true, 5, 'F', "2"},
        {"#005F2;", true, 5, 'F', "2"},
        {"#999F1;", true, 999, 'F', "1"},
        {"#0S;", true, 0, 'S', ""},
        {"#5F;", true, 5, 'F', ""},
        {"#5S;", true, 5, 'S', ""},
        {"#5SF;", true, 5, 'S', "F"},
        {"#1S2F3;", true, 1, 'S', "2F3"},
        {"#12SHallo Welt;", true, 12, 'S', "Hallo Welt"},
        {"#0005F2;", false}, // type letter not within the 3rd to 5th character
        {"#1000F1;", false},
        {"#5f1;", false},
        {"#5s1;", false},
        {"#F1;", false},
        {"#5X1;", false},
        {"#a5F1;", false},
        {"# 5F1;", false},
        {"#-5F1;", false},
        {"#5F1", false},
        {"5F1;", false},
        {"#5;", false},
        {"#;", false},
        {";", false},
        {"", false},
    };
    for (const auto& c : cases) {
        TCommandParts parts;
        ASSERT_EQ(SplitCommand(c.command, parts), c.ok) << c.command;
        if (!c.ok) continue;
        EXPECT_EQ(parts.Channel, c.channel) << c.command;
        EXPECT_EQ(parts.Type, c.type) << c.command;
        EXPECT_EQ(parts.Payload, c.payload) << c.command;
        // TypePos indexes the original command text, e.g. 3 for "#05F2;" and 2 for "#5F2;".
        EXPECT_EQ(c.command[parts.TypePos], c.type) << c.command;
    }
}

// ---- received number texts --------------------------------------------------

struct TNumberCase {
    // When ok is false the parser must refuse the text and leave the value untouched.
    const char* text;
    bool ok;
    double value = 0.0;
};

// A single ',' or '.' serves as decimal point and surrounding whitespace is allowed; a second
// separator, inner space, hex, inf or nan, a dangling exponent or a value beyond the double range
// is refused.
TEST(TParseNumberText, FirstSeparatorIsDecimalPointStrictLiteral) {
    const TNumberCase cases[] = {
        {"1,5", true, 1.5},
        {"1.5", true, 1.5},
        {"-3", true, -3.0},
        {"2e3", true, 2000.0},
        {"+7", true, 7.0},
        {" 12 ", true, 12.0},
        {"\t3\r", true, 3.0},
        {"1E-3", true, 0.001},
        {"1e+2", true, 100.0},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"-,5", true, -0.5},
        {"007", true, 7.0},
        {"1,5e2", true, 150.0},
        {"0.1", true, 0.1},
        {"0", true, 0.0},
        {"1.000,5", false},
        {"1.5,2", false},
        {"1..5", false},
        {"1,5.", false},
        {"", false},
        {"   ", false},
        {".", false},
        {"-", false},
        {"+-1", false},
        {"--1", false},
        {"1 2", false},
        {"abc", false},
        {"1e", false},
        {"1e+", false},
        {"e5", false},
        {"1e5.5", false},
        {"inf", false},
        {"-inf", false},
        {"nan", false},
        {"0x10", false},
        {"1e400", false},
        {"-1e400", false},
        {"1F", false},
        {"1;", false},
        // Too small for a double: zero with its sign; the smallest one there is is kept.
        {"1e-999", true, 0.0},
        {"-1e-999", true, -0.0},
        {"4.9e-324", true, 4.9e-324},
    };
    for (const auto& c : cases) {
        // -99 is a value no accepted case yields, so a refused text that still wrote the output is
        // caught.
        double value = -99.0;
        ASSERT_EQ(ParseNumberText(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            // signbit is checked separately because EXPECT_EQ treats -0.0 and 0.0 as equal, and
            // "-1e-999" must come back as negative zero.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        } else {
            EXPECT_EQ(value, -99.0) << "value touched by invalid " << c.text;
        }
    }
}

TEST(TParseNumberText, LongValidTextWithCommaIsRead) {
    // Longest payload one command can carry, with a comma to be replaced.
    std::string text = "0," + std::string(MaxCommandLength - 7, '0') + "1";
    double value = 0.0;
    // The text has MaxCommandLength - 4 characters, so with "#5F" and ";" it fills one command
    // exactly, and its comma must still act as the decimal point.
    ASSERT_TRUE(ParseNumberText(text, value));
    EXPECT_GT(value, 0.0);
    // Twice that many ones is refused; such a value would also lie beyond the double range.
    EXPECT_FALSE(ParseNumberText(std::string(2 * MaxCommandLength, '1'), value));
}

// ---- outgoing commands ------------------------------------------------------

struct TFormatCase {
    double value;
    const char* text;
};

TEST(TFormatNumberText, GeneralFormFifteenDigitsNoTrailingZeros) {
    // 0.1 + 0.2 is stored as 0.30000000000000004 and prints "0.3" at 15 significant digits; 2/3
    // rounds its fifteenth digit up to 7; from 1e15 up and below 1e-4 the exponent form with
    // upper-case E and at least two exponent digits is used.
    const TFormatCase cases[] = {
        {1.0, "1"},
        {0.25, "0.25"},
        {12.3, "12.3"},
        {-3.0, "-3"},
        {0.1 + 0.2, "0.3"},
        {2.0 / 3.0, "0.666666666666667"},
        {1234567.891, "1234567.891"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {-1.5e20, "-1.5E+20"},
        {0.0001, "0.0001"},
        {1e-5, "1E-05"},
        {-0.0, "0"},
        {DBL_MAX, "1.79769313486231E+308"},
        {-DBL_MAX, "-1.79769313486231E+308"},
    };
    for (const auto& c : cases) {
        // "stale" shows that the output is replaced, not appended to.
        std::string out = "stale";
        ASSERT_TRUE(FormatNumberText(c.value, out)) << c.text;
        EXPECT_EQ(out, c.text);
    }
}

// Refused are non-finite values and channels outside 0 to ChannelCount - 1, and each refusal must
// leave the output empty.
TEST(TBuildNumberCommand, RefusesWhatNoReceiverCanRead) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        int channel;
        double value;
    } const refused[] = {{5, nan}, {5, inf}, {5, -inf}, {-1, 1.0}, {ChannelCount, 1.0}};
    for (const auto& c : refused) {
        std::string out = "stale";
        EXPECT_FALSE(BuildNumberCommand(c.channel, c.value, out)) << c.channel << " " << c.value;
        EXPECT_TRUE(out.empty());
    }
    std::string out = "stale";
    // FormatNumberText on its own also refuses NaN and empties its output.
    EXPECT_FALSE(FormatNumberText(nan, out));
    EXPECT_TRUE(out.empty());
}

// The channel is written without padding, although SplitCommand accepts padded forms such as
// "#005F2;".
TEST(TBuildNumberCommand, WritesChannelWithoutLeadingZeros) {
    std::string out;
    ASSERT_TRUE(BuildNumberCommand(5, 12.3, out));
    EXPECT_EQ(out, "#5F12.3;");
    ASSERT_TRUE(BuildNumberCommand(999, -1e-7, out));
    EXPECT_EQ(out, "#999F-1E-07;");
    ASSERT_TRUE(BuildNumberCommand(0, 1.0, out));
    EXPECT_EQ(out, "#0F1;");
}

// What is written must come back through the receive checks and the number rule.
double ReadBack(const std::string& command) {
    // EXPECT is used because ASSERT cannot return from a function with a value; on failure the NaN
    // start value still makes the caller's equality check fail.
    TCommandParts parts;
    EXPECT_TRUE(SplitCommand(command, parts)) << command;
    double value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(ParseNumberText(parts.Payload, value)) << command;
    return value;
}

// Any double parsed from at most 15 significant digits must survive building and reading back
// exactly; exponents from -320 to 290 reach from subnormals up to about 1e305.
TEST(TBuildNumberCommand, ValuesOfFifteenDigitsReadBackExactly) {
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<std::int64_t> mantissa(-999999999999999, 999999999999999);
    std::uniform_int_distribution<int> exponent(-320, 290);
    std::string out;
    for (int i = 0; i < 20000; ++i) {
        // A value that 15 significant digits denote exactly.
        const std::string text =
            std::to_string(mantissa(random)) + "e" + std::to_string(exponent(random));
        double value = 0.0;
        ASSERT_TRUE(ParseNumberText(text, value)) << text;
        ASSERT_TRUE(BuildNumberCommand(7, value, out));
        ASSERT_EQ(ReadBack(out), value) << text << " written as " << out;
    }
}

TEST(TBuildNumberCommand, AnyFiniteDoubleReadsBackToItsWrittenText) {
    std::mt19937_64 random(777);
    std::vector<double> values = {DBL_MAX,
                                  -DBL_MAX,
                                  DBL_MIN,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  1.79769313486231e308,
                                  1.797693134862315e308,
                                  0.30000000000000004,
                                  1e-300 / 3};
    for (int i = 0; i < 20000; ++i) {
        // Reinterpreting 64 random bits covers all signs and exponents; infinities and NaNs are
        // skipped because BuildNumberCommand refuses them.
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
    }
    std::string out;
    std::string again;
    for (double value : values) {
        ASSERT_TRUE(BuildNumberCommand(7, value, out)) << value;
        const double read = ReadBack(out);
        ASSERT_TRUE(std::isfinite(read)) << out;
        // At most 15 digits: close to the value (subnormals are coarser) ...
        const double denorm = std::numeric_limits<double>::denorm_min();
        // Fifteen digits leave a relative error below 1e-14, e.g. 1.0000000000000002 is written
        // "1" and reads back 2.2e-16 away; the added denorm_min covers tiny values.
        EXPECT_LE(std::fabs(read - value), std::fabs(value) * 1e-14 + denorm) << out;
        // ... and, where a double holds 15 digits, stable when written again.
        if (std::fabs(read) < DBL_MIN) continue;
        ASSERT_TRUE(BuildNumberCommand(7, read, again));
        // E.g. DBL_MAX is written "1.79769313486231E+308", and building from that read value gives
        // the same command text.
        EXPECT_EQ(again, out);
    }
}

// The text payload passes byte for byte, including UTF-8, commas, dots and DEL, and SplitCommand
// returns it unchanged.
TEST(TBuildStringCommand, TextUnchangedBetweenChannelAndSemicolon) {
    EXPECT_EQ(BuildStringCommand(7, "Hallo"), "#7SHallo;");
    EXPECT_EQ(BuildStringCommand(0, ""), "#0S;");
    const std::string text = "Grüße, 1.5 \x7f";
    TCommandParts parts;
    const std::string command = BuildStringCommand(123, text);
    ASSERT_TRUE(SplitCommand(command, parts));
    EXPECT_EQ(parts.Channel, 123);
    EXPECT_EQ(parts.Payload, text);
}

TEST(TBuildStringCommand, RefusesACommandLongerThanAReceiverFrames) {
    std::string out = "old";
    // "#123S" + text + ";" is exactly the longest command at 249 characters of text.
    EXPECT_TRUE(BuildStringCommand(123, std::string(249, 'x'), out));
    EXPECT_EQ(out.size(), std::size_t(MaxCommandLength));
    // 5 + 250 + 1 gives 256 characters, one past the limit, so it is refused and the output is
    // emptied rather than left at the previous command.
    EXPECT_FALSE(BuildStringCommand(123, std::string(250, 'x'), out));
    EXPECT_TRUE(out.empty());
}

// Payloads with ';' or '#' are refused, since "x;#7F1;" would end the command early and begin
// another; '/' and other characters pass.
TEST(TIsSendableStringPayload, NoCharacterThatEndsOrStartsACommand) {
    EXPECT_TRUE(IsSendableStringPayload("Motor an"));
    EXPECT_TRUE(IsSendableStringPayload(""));
    EXPECT_TRUE(IsSendableStringPayload("Grüße, 1.5 /\x7f"));
    EXPECT_FALSE(IsSendableStringPayload("an;aus"));
    EXPECT_FALSE(IsSendableStringPayload("Nr#2"));
    EXPECT_FALSE(IsSendableStringPayload("x;#7F1;"));
}

// ---- number text as typed --------------------------------------------------

struct TNumberTextCase {
    int channel;
    std::string text;
    std::string command; // empty: refused
};

// The typed text must pass the number rule but is sent unchanged, so "12,3" keeps its comma and
// "01" its leading zero.
TEST(TBuildNumberTextCommand, SendsANumberTextAsTypedOrNothing) {
    // 3 + 251 + 1 is 255 characters, exactly MaxCommandLength; one more digit gives 256 and is
    // refused.
    const std::string longest(251, '9'); // "#5F" + 251 digits + ";" is 255 characters
    const TNumberTextCase cases[] = {
        {5, "12,3", "#5F12,3;"},
        {5, "1e3", "#5F1e3;"},
        {999, "-0.5", "#999F-0.5;"},
        {5, "01", "#5F01;"},
        {5, longest, "#5F" + longest + ";"},
        {5, longest + "9", ""},
        {5, "", ""},
        {5, "-", ""},
        {5, "1,2,3", ""},
        {5, "1e999", ""},
        {5, "1;#7F1", ""},
        {1000, "1", ""},
        {-1, "1", ""},
    };
    for (const TNumberTextCase& c : cases) {
        std::string out = "old";
        // The return value must match whether a command is expected, and the output must equal it,
        // so a refusal must also clear "old".
        EXPECT_EQ(BuildNumberTextCommand(c.channel, c.text, out), !c.command.empty()) << c.text;
        EXPECT_EQ(out, c.command) << c.text;
    }
}

// ---- receive-simulation field --------------------------------------------

struct TSimulatedCase {
    std::string field;
    bool found;
    std::string command;
    bool silent = false;
};

// The result runs from the first '#' to the end of the field; silent is true only when '/' is just
// before that '#', so "/x#5F2;" is not silent. The field is first cut to MaxCommandLength
// characters, which can leave only "#5F" of a command.
TEST(TExtractSimulatedCommand, StartsAtFirstHashSilentAfterSlash) {
    const TSimulatedCase cases[] = {
        {"#5F2;", true, "#5F2;", false},
        {"abc#5F2;", true, "#5F2;", false},
        {"abc#5F2;x", true, "#5F2;x", false},
        {"/#5F2;", true, "#5F2;", true},
        {"x/#5F2;#6F1;", true, "#5F2;#6F1;", true},
        {"/x#5F2;", true, "#5F2;", false},
        {"", false, ""},
        {"5F2;", false, ""},
        // The field is cut to one command's length before the "#" is looked for.
        {std::string(MaxCommandLength, ' ') + "#5F2;", false, ""},
        {std::string(MaxCommandLength - 3, ' ') + "#5F2;", true, "#5F"},
    };
    for (const auto& c : cases) {
        std::string_view command;
        // silent starts as the opposite of the expected value, so leaving it unset fails the
        // check.
        bool silent = !c.silent;
        ASSERT_EQ(ExtractSimulatedCommand(c.field, command, silent), c.found) << c.field;
        if (!c.found) continue;
        EXPECT_EQ(command, c.command) << c.field;
        EXPECT_EQ(silent, c.silent) << c.field;
    }
}

} // namespace
