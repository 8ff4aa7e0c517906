// SPDX-License-Identifier: GPL-3.0-or-later
// Project text cut into sections as the reader sees them: headers begin with 'Q', lines
// before the first header belong to none, and the pieces give the text back whole.
#include "project/uSectionText.h"

#include <gtest/gtest.h>

#include <string>

TEST(SectionText, SectionsAndKeysAsTheReaderSeesThem) {
    const std::string text = "stray\nQDGENERAL\nlang de\n\nQDSHEET\nname A B\nbckColor $FF\n"
                             "QDLED\nposition x=1 y=2\nQDLED";
    const std::vector<TSectionText> s = SplitSections(text);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].Header, "QDGENERAL");
    EXPECT_EQ(s[0].Body, "lang de\n\n");
    EXPECT_EQ(s[1].Whole, "QDSHEET\nname A B\nbckColor $FF\n");
    EXPECT_EQ(s[3].Header, "QDLED");
    EXPECT_EQ(s[3].Body, "");
    std::string whole;
    for (const TSectionText& section : s)
        whole += section.Whole;
    EXPECT_EQ("stray\n" + whole, text);
    EXPECT_EQ(SectionKeys(s[1].Body), (std::vector<std::string_view>{"name", "bckColor"}));
    EXPECT_EQ(SectionLines(s[0].Body), (std::vector<std::string_view>{"lang de"}));
    EXPECT_TRUE(SplitSections("").empty());
    EXPECT_TRUE(SplitSections("no header\n").empty());
}
