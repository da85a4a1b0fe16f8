#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using MutableByteView = std::span<std::uint8_t>;

inline ByteView viewOf(const QByteArray& array)
{
    return {reinterpret_cast<const std::uint8_t*>(array.constData()), static_cast<std::size_t>(array.size())};
}

inline Bytes toBytes(ByteView bytes)
{
    return {bytes.begin(), bytes.end()};
}

inline QByteArray toByteArray(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

/// True if `size` bytes at `offset` lie inside `total` bytes. Safe for any numbers, negative ones too.
constexpr bool fitsInside(std::int64_t offset, std::int64_t size, std::size_t total)
{
    return offset >= 0 && size >= 0 && static_cast<std::uint64_t>(offset) <= total
           && static_cast<std::uint64_t>(size) <= total - static_cast<std::uint64_t>(offset);
}

/// Of more than four bytes, the last four count.
constexpr int BigEndianToInt(ByteView bytes)
{
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes)
        value = value << 8 | byte;
    return static_cast<int>(value);
}

/// Fills all of `bytes`; what does not fit is cut off at the high end.
constexpr void IntToBigEndian(int value, MutableByteView bytes)
{
    auto rest = static_cast<std::uint32_t>(value);
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte, rest >>= 8)
        *byte = static_cast<std::uint8_t>(rest);
}

inline Bytes IntToBigEndian(int value, std::size_t size)
{
    Bytes bytes(size);
    IntToBigEndian(value, bytes);
    return bytes;
}
