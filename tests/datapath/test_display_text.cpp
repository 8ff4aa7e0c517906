// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that instruments show: decimal places cut or padded on the text, and texts
// kept to a number of characters.
#include "datapath/uDisplayText.h"

#include <gtest/gtest.h>

struct DecimalsCase {
    const char* text;
    int n;
    bool fixed;
    const char* expected;
};

class FormatDecimalsTable : public ::testing::TestWithParam<DecimalsCase> {};

TEST_P(FormatDecimalsTable, CutsOrPadsTheText) {
    const DecimalsCase c = GetParam();
    std::string out = "left over";
    FormatDecimals(c.text, c.n, c.fixed, out);
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FormatDecimalsTable,
    ::testing::Values(DecimalsCase{"13.37", 1, false, "13.3"}, // cut, not rounded
                      DecimalsCase{"13,37", 1, false, "13,3"}, DecimalsCase{"12", 2, true, "12.00"},
                      DecimalsCase{"12", 2, false, "12"}, DecimalsCase{"12", 0, true, "12."},
                      DecimalsCase{"7.9", 0, false, "7"}, DecimalsCase{"7.9", 0, true, "7"},
                      DecimalsCase{"-0.005", 2, false, "-0.00"},
                      DecimalsCase{"1.5", 3, true, "1.500"}, DecimalsCase{"1.5", 3, false, "1.5"},
                      DecimalsCase{"1.5E-5", 2, true, "1.50E-5"},
                      DecimalsCase{"1.5E-5", 2, false, "1.5E-5"},
                      DecimalsCase{"1.2345E20", 2, false, "1.23E20"},
                      DecimalsCase{"1E-7", 1, true, "1.0E-7"}, DecimalsCase{"", 2, true, ".00"},
                      // Negative counts cut into the text without running past its start.
                      DecimalsCase{"123.45", -2, false, "12"}, DecimalsCase{"1.5", -9, true, ""},
                      DecimalsCase{"12", -3, true, "12."}));

TEST(FirstCharacters, CountsCharactersNotBytes) {
    const struct {
        const char* text;
        int n;
        const char* expected;
    } cases[] = {
        {"abcdefghijkl", 10, "abcdefghij"},
        {"abc", 10, "abc"},
        {"µµµµµµµµµµµµ", 10, "µµµµµµµµµµ"}, // two bytes each
        {"a€b", 2, "a€"},                   // three bytes
        {"😀x", 1, "😀"},                     // four bytes
        {"abc", 0, ""},
        {"abc", -1, ""},
        // A stray continuation byte counts as a character of its own.
        {"\x80\x80x", 1, "\x80\x80"},
        // A character cut short at the end is kept as it stands.
        {"a\xE2\x82", 2, "a\xE2\x82"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstCharacters(c.text, c.n), c.expected) << c.text << " " << c.n;
}
