#pragma once

#include "platform/system/bytes.h"

#include <algorithm>
#include <optional>

/// Where the bytes `first` to `last` of a converted record come from.
struct ByteRun {
    int first;
    int last;
    std::optional<int> from; ///< the source of the first byte; without one, all become `value`
    std::uint8_t value;
};

using ByteMap = std::span<const ByteRun>;

constexpr ByteRun copied(int first, int last, int from)
{
    return {first, last, from, 0};
}

constexpr ByteRun filled(int first, int last, std::uint8_t value)
{
    return {first, last, std::nullopt, value};
}

constexpr ByteRun fixed(int position, std::uint8_t value)
{
    return filled(position, position, value);
}

inline void applyByteMap(ByteMap map, ByteView source, MutableByteView target)
{
    for (const ByteRun& run : map) {
        const MutableByteView place = target.subspan(run.first, run.last - run.first + 1);
        if (run.from)
            std::ranges::copy(source.subspan(*run.from, place.size()), place.begin());
        else
            std::ranges::fill(place, run.value);
    }
}

/// Records of one size, back to back.
struct Records {
    int offset;
    int size;
    int count;

    template <typename Byte>
    constexpr std::span<Byte> at(std::span<Byte> bytes, int index) const
    {
        return bytes.subspan(offset + index * size, size);
    }
};

/// A pair is a number in two bytes of seven bits, the high ones first.
constexpr int pairValue(int high, int low)
{
    return high * 128 + low;
}

constexpr int readPair(ByteView bytes, int position)
{
    return pairValue(bytes[position], bytes[position + 1]);
}

constexpr void writePair(MutableByteView bytes, int position, int value)
{
    bytes[position] = value >> 7 & 0x7F;
    bytes[position + 1] = value & 0x7F;
}

/// For indices that come from a file: one beyond the table gets the last entry.
template <typename Table>
constexpr auto lookUpClamped(const Table& table, std::size_t index)
{
    return table[std::min(index, std::size(table) - 1)];
}
