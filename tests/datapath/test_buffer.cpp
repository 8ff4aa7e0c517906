// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The three buffers behind one face: items are numbered, and every kind must give
// back the numbers it kept, in order.
struct TCharFace {
    using Buffer = TCharBuffer;
    // A char slot holds one byte, so item i is stored as i mod 256, e.g. 300 becomes 44; Normal
    // applies the same reduction to the expected values.
    static void Put(Buffer& b, int i) { b.Put(static_cast<std::uint8_t>(i % 256)); }
    static bool Read(Buffer& b, int& i) {
        std::uint8_t c;
        if (!b.ReadNext(c)) return false;
        i = c;
        return true;
    }
    static int Normal(int i) { return i % 256; }
};

struct TStringFace {
    using Buffer = TStringBuffer;
    static void Put(Buffer& b, int i) { b.Put("item " + std::to_string(i)); }
    static bool Read(Buffer& b, int& i) {
        std::string text;
        if (!b.ReadNext(text)) return false;
        // Skips the five characters of "item " to recover the number, e.g. "item 42" gives 42.
        i = std::stoi(text.substr(5));
        return true;
    }
    static int Normal(int i) { return i; }
};

struct TStringBoolFace {
    using Buffer = TStringBoolBuffer;
    // Every third item, starting with 0, carries true, and Read checks that each flag comes back
    // with its own text.
    static void Put(Buffer& b, int i) { b.Put(std::to_string(i), i % 3 == 0); }
    static bool Read(Buffer& b, int& i) {
        std::string text;
        bool flag;
        if (!b.ReadNext(text, flag)) return false;
        i = std::stoi(text);
        EXPECT_EQ(flag, i % 3 == 0) << "flag of item " << i;
        return true;
    }
    static int Normal(int i) { return i; }
};

// Typed fixture: every test body runs once for each face in TFaces and uses only Put, Read and
// Normal, so the same expectations cover all three buffers.
template <typename Face> class THandOffBuffer : public testing::Test {
protected:
    using Buffer = typename Face::Buffer;

    static void PutRange(Buffer& b, int from, int to) {
        for (int i = from; i < to; ++i)
            Face::Put(b, i);
    }

    static std::vector<int> Expected(int from, int to) {
        std::vector<int> v;
        for (int i = from; i < to; ++i)
            v.push_back(Face::Normal(i));
        return v;
    }

    // Follows the reader's order of calls: StartRead first, then ReadNext until it reports the
    // end.
    static std::vector<int> Drain(Buffer& b) {
        std::vector<int> items;
        if (!b.StartRead()) return items;
        int i;
        while (Face::Read(b, i))
            items.push_back(i);
        return items;
    }
};

using TFaces = testing::Types<TCharFace, TStringFace, TStringBoolFace>;
TYPED_TEST_SUITE(THandOffBuffer, TFaces);

TYPED_TEST(THandOffBuffer, EmptyBufferHasNothingToDrain) {
    typename TestFixture::Buffer buffer(100);
    EXPECT_FALSE(buffer.StartRead());
    TestFixture::PutRange(buffer, 0, 3);
    EXPECT_EQ(TestFixture::Drain(buffer), TestFixture::Expected(0, 3));
    EXPECT_FALSE(buffer.StartRead());
}

// With capacity 100, putting 150 items keeps only items 0 to 98; items 99 to 149 are dropped
// rather than held for a later drain.
TYPED_TEST(THandOffBuffer, FullHalfKeepsFirstCapacityMinusOneItems) {
    typename TestFixture::Buffer buffer(100);
    TestFixture::PutRange(buffer, 0, 150);
    EXPECT_EQ(TestFixture::Drain(buffer), TestFixture::Expected(0, 99));
    EXPECT_FALSE(buffer.StartRead());
    // The lost items do not come back; new ones start a fresh half.
    TestFixture::PutRange(buffer, 200, 202);
    EXPECT_EQ(TestFixture::Drain(buffer), TestFixture::Expected(200, 202));
}

// A read covers only the items present when StartRead was called: items 2 and 3, put mid-read,
// stay out of it and need a new StartRead.
TYPED_TEST(THandOffBuffer, ItemsPutDuringDrainComeOutNextInOrder) {
    typename TestFixture::Buffer buffer(100);
    TestFixture::PutRange(buffer, 0, 2);
    ASSERT_TRUE(buffer.StartRead());
    int item;
    ASSERT_TRUE(TypeParam::Read(buffer, item));
    EXPECT_EQ(item, TypeParam::Normal(0));
    TestFixture::PutRange(buffer, 2, 4);
    ASSERT_TRUE(TypeParam::Read(buffer, item));
    EXPECT_EQ(item, TypeParam::Normal(1));
    EXPECT_FALSE(TypeParam::Read(buffer, item));
    // A second false shows the end stays reported instead of moving on to the items put during the
    // read.
    EXPECT_FALSE(TypeParam::Read(buffer, item));
    EXPECT_EQ(TestFixture::Drain(buffer), TestFixture::Expected(2, 4));
}

// Seven rounds of five items in a capacity-10 buffer; five fits within the nine a drain can
// return, so every round must come back whole.
TYPED_TEST(THandOffBuffer, HalvesAlternateOverManyDrains) {
    typename TestFixture::Buffer buffer(10);
    for (int round = 0; round < 7; ++round) {
        TestFixture::PutRange(buffer, round * 5, round * 5 + 5);
        EXPECT_EQ(TestFixture::Drain(buffer), TestFixture::Expected(round * 5, round * 5 + 5))
            << round;
    }
}

// Default construction gives capacity 1000, so 999 bytes is the most one drain returns; n counts
// them while checking each value in order.
TEST(TCharBuffer, HoldsNineHundredNinetyNineCharsPerDrain) {
    TCharBuffer buffer; // the terminal's size
    EXPECT_EQ(buffer.Capacity(), 1000);
    for (int i = 0; i < 999; ++i)
        buffer.Put(static_cast<std::uint8_t>(i));
    ASSERT_TRUE(buffer.StartRead());
    std::uint8_t c;
    int n = 0;
    while (buffer.ReadNext(c))
        EXPECT_EQ(c, static_cast<std::uint8_t>(n++));
    EXPECT_EQ(n, 999);
}

// Capacity counts items, not characters: a 1000-character text fits in a buffer of four slots and
// comes back whole.
TEST(TStringBuffer, LongTextsArriveWhole) {
    TStringBuffer buffer(4);
    const std::string first(1000, 'a');
    const std::string second = "kurz";
    buffer.Put(first);
    buffer.Put(second);
    ASSERT_TRUE(buffer.StartRead());
    std::string text;
    ASSERT_TRUE(buffer.ReadNext(text));
    EXPECT_EQ(text, first);
    ASSERT_TRUE(buffer.ReadNext(text));
    EXPECT_EQ(text, second);
    // The read ends after the two items even though the buffer has room for more.
    EXPECT_FALSE(buffer.ReadNext(text));
    // The slots are reused: the short text replaces the long one completely.
    buffer.Put("x");
    buffer.Put(second);
    ASSERT_TRUE(buffer.StartRead());
    ASSERT_TRUE(buffer.ReadNext(text));
    EXPECT_EQ(text, "x");
}

} // namespace
