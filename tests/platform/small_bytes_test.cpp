/*
 * Checks a byte container that holds short contents in itself and longer ones on the heap. The
 * tests compare it with plain vectors while it grows, is copied, moved and assigned, since each of
 * these has to work on both sides of that border.
 */
#include "platform/system/small_bytes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>

namespace {

Bytes counting(std::size_t size)
{
    Bytes bytes(size);
    // The values count up from 1, so a lost or swapped byte shows. At 255, the largest size in
    // use, they just fit into a byte without wrapping to 0.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

Bytes toVector(ByteView bytes)
{
    return toBytes(bytes);
}

} // namespace

// Sizes on both sides of the inline room, since the bytes move to the heap when they outgrow it.
constexpr std::size_t Sizes[] = {0, 1, 4, SmallBytes::InlineSize, SmallBytes::InlineSize + 1, 40, 255};

TEST(SmallBytes, KeepsEveryByteThatIsAppended)
{
    for (const std::size_t size : Sizes) {
        SCOPED_TRACE(size);
        SmallBytes bytes;
        for (const std::uint8_t byte : counting(size))
            bytes.push_back(byte);
        EXPECT_EQ(toVector(bytes), counting(size));
        EXPECT_EQ(bytes, SmallBytes(counting(size)));
    }
}

TEST(SmallBytes, CopiesAndMovesOwnTheirBytes)
{
    for (const std::size_t size : Sizes) {
        SCOPED_TRACE(size);
        SmallBytes original(counting(size));

        SmallBytes copy = original;
        // The original starts with 1, so this write would show there if the two shared their
        // bytes.
        if (size > 0)
            copy[0] = 0xEE;
        EXPECT_EQ(toVector(original), counting(size));

        SmallBytes moved = std::move(copy);
        EXPECT_TRUE(copy.empty());
        // A container that was moved from is empty but must still take new contents.
        copy = original;
        EXPECT_EQ(toVector(copy), counting(size));

        SmallBytes assigned{9, 9, 9};
        assigned = std::move(moved);
        EXPECT_EQ(assigned.size(), size);
        const SmallBytes& same = assigned;
        // Assigning to itself must not release the bytes before they are copied.
        assigned = same;
        EXPECT_EQ(assigned.size(), size);
        if (size > 0) {
            EXPECT_EQ(assigned.front(), 0xEE);
        }
    }
}

TEST(SmallBytes, ComparesByContent)
{
    // Parentheses give a size, so this is three zero bytes, while braces list the bytes
    // themselves.
    EXPECT_EQ(SmallBytes(3), (SmallBytes{0, 0, 0}));
    EXPECT_NE(SmallBytes(3), SmallBytes(4));
    EXPECT_NE((SmallBytes{1, 2}), (SmallBytes{1, 3}));
    EXPECT_EQ(SmallBytes(counting(40)), SmallBytes(counting(40)));
    EXPECT_NE(SmallBytes(counting(40)), SmallBytes(counting(41)));
}
