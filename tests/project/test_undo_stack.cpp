// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history over project text: every kind of text change comes back byte for byte,
// the saved state is found again, and the memory bound drops the oldest steps.
#include "project/uUndoStack.h"

#include <gtest/gtest.h>

// Each case resets to before and records after as one step, so one Undo leaves nothing to undo and
// one Redo leaves nothing to redo. The second Undo checks that the step still works after a full
// round trip. The cases cover empty texts, a missing final line break and identical repeated
// lines, where the changed place is ambiguous.
TEST(UndoStack, EveryShapeOfChangeComesBackByteForByte) {
    const struct {
        const char* name;
        const char* before;
        const char* after;
    } cases[] = {
        {"one value", "QDGENERAL\nx 1\nQDSHEET\nname A\n", "QDGENERAL\nx 2\nQDSHEET\nname A\n"},
        {"values far apart", "a\nb\nc\nd\ne\n", "A\nb\nc\nD\nE\n"},
        {"section added at the end", "QDSHEET\nname A\n", "QDSHEET\nname A\nQDLED\nposition x=1\n"},
        {"section added in the middle", "Q1\nk 1\nQ3\nk 3\n", "Q1\nk 1\nQ2\nk 2\nQ3\nk 3\n"},
        {"section removed", "Q1\nk 1\nQ2\nk 2\nQ3\nk 3\n", "Q1\nk 1\nQ3\nk 3\n"},
        {"a line dropped at the default", "Q1\nk 1\nm 5\nn 2\n", "Q1\nk 1\nn 2\n"},
        {"repeated lines around the change", "x\nx\nx\n", "x\nx\nx\nx\n"},
        {"from nothing", "", "QDGENERAL\n"},
        {"to nothing", "QDGENERAL\nx 1\n", ""},
        {"no final line break", "a\nb", "a\nc"},
        {"final line break added", "a\nb", "a\nb\n"},
        {"empty lines only", "\n\n", "\n\n\n\n"},
    };
    for (const auto& c : cases) {
        TUndoStack stack;
        stack.Reset(c.before);
        // Record reports whether a step was kept; an unchanged text gives false. A failing ASSERT
        // here returns from the whole test, so the cases after it are not run.
        ASSERT_TRUE(stack.Record(c.after)) << c.name;
        EXPECT_EQ(stack.Undo(), c.before) << c.name;
        EXPECT_FALSE(stack.CanUndo()) << c.name;
        EXPECT_EQ(stack.Redo(), c.after) << c.name;
        EXPECT_FALSE(stack.CanRedo()) << c.name;
        EXPECT_EQ(stack.Undo(), c.before) << c.name;
    }
}

// Text i holds "v i", a middle line of i%3 'z' characters and "w i/2". For example, text 2 "Q\nv
// 2\nzz\nw 1\n" becomes text 3 "Q\nv 3\n\nw 1\n": two lines change and the w line stays, so the
// steps differ in how many lines they touch.
TEST(UndoStack, ManyStepsWalkBackAndForthAndANewStepDropsTheRedoneOnes) {
    TUndoStack stack;
    std::vector<std::string> texts{"Q\nv 0\nw 0\n"};
    stack.Reset(texts[0]);
    EXPECT_FALSE(stack.Record(texts[0])); // no change, no step
    for (int i = 1; i <= 20; ++i) {
        texts.push_back("Q\nv " + std::to_string(i) + "\n" + std::string(std::size_t(i % 3), 'z') +
                        "\nw " + std::to_string(i / 2) + "\n");
        ASSERT_TRUE(stack.Record(texts.back()));
    }
    for (int i = 19; i >= 0; --i)
        ASSERT_EQ(stack.Undo(), texts[std::size_t(i)]) << i;
    // An Undo with nothing left returns the current text and does not fail.
    EXPECT_EQ(stack.Undo(), texts[0]); // nothing more to undo: unchanged
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(stack.Redo(), texts[std::size_t(i)]) << i;
    // This new step, taken after 10 redos, discards the steps to texts 11 to 20. The depth of 11
    // is the ten steps from text 0 to text 10 plus this one.
    ASSERT_TRUE(stack.Record("Q\nother\n"));
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(stack.Depth(), 11u);
    EXPECT_EQ(stack.Undo(), texts[10]);
}

TEST(UndoStack, UndoingBackToTheSavedTextIsTheSavedState) {
    TUndoStack stack;
    stack.Reset("a\n");
    EXPECT_TRUE(stack.IsAtSavedState());
    stack.Record("b\n");
    EXPECT_FALSE(stack.IsAtSavedState());
    stack.MarkSaved();
    stack.Record("c\n");
    EXPECT_FALSE(stack.IsAtSavedState());
    stack.Undo();
    EXPECT_TRUE(stack.IsAtSavedState());
    // Reset made "a" the saved state at first, but MarkSaved moved the saved point to "b", so "a"
    // no longer counts.
    stack.Undo();
    EXPECT_FALSE(stack.IsAtSavedState());
    // A new branch from before the save: the saved text is no longer reachable.
    stack.Record("d\n");
    stack.Undo();
    stack.Redo();
    EXPECT_FALSE(stack.IsAtSavedState());
    stack.Undo();
    EXPECT_FALSE(stack.IsAtSavedState());
}

// Each text has 1000 five-line sections of roughly 80 bytes. The two texts differ only in the y of
// every position line, so the changes are spread over the whole text.
TEST(UndoStack, AMoveOfManyLinesKeepsOnlyTheChangedLinesAndTheBoundDropsTheOldest) {
    std::string before, after;
    for (int i = 0; i < 1000; ++i) {
        const std::string head =
            "QDNUMDISP\ndenom Anzeige " + std::to_string(i) + "\nformula a+b*c\nfont Sans,10,0,0\n";
        before += head + "position x=" + std::to_string(i) + " y=10\n";
        after += head + "position x=" + std::to_string(i) + " y=20\n";
    }
    TUndoStack stack;
    stack.Reset(before);
    stack.Record(after);
    // Two position lines of about 20 bytes per instrument, and their bookkeeping.
    EXPECT_LT(stack.StepBytes(), std::size_t(1000 * 150));
    EXPECT_EQ(stack.Undo(), before);

    // Every record replaces the single 101-byte line with a different one. With a 2000-byte bound,
    // 100 such steps cannot all be kept, and the depth checks show that some steps were dropped
    // but not all.
    TUndoStack bounded(std::size_t(2000));
    bounded.Reset("start\n");
    for (int i = 0; i < 100; ++i)
        bounded.Record(std::string(100, char('a' + i % 26)) + "\n");
    EXPECT_LE(bounded.StepBytes(), std::size_t(2000));
    EXPECT_LT(bounded.Depth(), 100u);
    EXPECT_GT(bounded.Depth(), 0u);
    while (bounded.CanUndo())
        bounded.Undo();
    // Undoing as far as possible ends at a later text, because the first steps were dropped. The
    // Reset text was the saved state, so that state can no longer be reached.
    EXPECT_NE(bounded.Current(), "start\n"); // the oldest steps are gone
    EXPECT_FALSE(bounded.IsAtSavedState());
}
