// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/uLists.h"

#include <gtest/gtest.h>

TEST(TIntList, AddKeepsOrderAndDuplicatesClearEmpties) {
    TIntList list;
    // Add appends without merging duplicates, so 3, 1, 3 keeps three entries in that order. After
    // Clear, Contains finds nothing.
    for (int v : {3, 1, 3}) list.Add(v);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list[2], 3);
    EXPECT_TRUE(list.Contains(1));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Contains(1));
}
