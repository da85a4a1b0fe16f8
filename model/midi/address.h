#pragma once

#include "platform/system/bytes.h"

#include <algorithm>
#include <array>
#include <compare>
#include <initializer_list>

/// An address in the instrument's memory, in the order of the wire: `{high, mid, low}` for a parameter.
/// It is as long as its message format says. A small value: pass and copy it freely.
class MidiAddress {
public:
    /// Formats with longer addresses do not load.
    static constexpr std::size_t MaxSize = 7;

    constexpr MidiAddress() = default;

    /// Each number counts with its low eight bits.
    constexpr MidiAddress(std::initializer_list<int> bytes)
    {
        for (const int byte : bytes)
            append(byte);
    }

    constexpr explicit MidiAddress(ByteView bytes)
    {
        for (const int byte : bytes)
            append(byte);
    }

    constexpr std::size_t size() const { return m_size; }
    constexpr bool empty() const { return m_size == 0; }
    constexpr ByteView bytes() const { return {m_bytes.data(), m_size}; }
    constexpr MutableByteView bytes() { return {m_bytes.data(), m_size}; }

    constexpr std::uint8_t operator[](std::size_t position) const { return m_bytes[position]; }
    constexpr std::uint8_t& operator[](std::size_t position) { return m_bytes[position]; }

    constexpr int high() const { return m_bytes[0]; }
    constexpr int mid() const { return m_bytes[1]; }
    constexpr int low() const { return m_bytes[2]; }

    /// Cut, or filled up with zeros, at the end.
    constexpr MidiAddress resized(std::size_t size) const
    {
        return MidiAddress(ByteView(m_bytes.data(), std::min(size, MaxSize)));
    }

    /// Differs between any two different addresses.
    constexpr std::uint64_t key() const
    {
        std::uint64_t key = m_size;
        for (const std::uint8_t byte : m_bytes)
            key = key << 8 | byte;
        return key;
    }

    constexpr bool operator==(const MidiAddress& other) const { return key() == other.key(); }
    constexpr std::strong_ordering operator<=>(const MidiAddress& other) const
    {
        return key() <=> other.key();
    }

private:
    constexpr void append(int byte)
    {
        if (m_size < MaxSize)
            m_bytes[m_size++] = static_cast<std::uint8_t>(byte);
    }

    std::array<std::uint8_t, MaxSize> m_bytes{};
    std::uint8_t m_size = 0;
};

/// Adds `step` to `bytes`, both big-endian and of one length. The carry out of the first byte is dropped.
constexpr void BigEndianAdd(MutableByteView bytes, ByteView step)
{
    unsigned carry = 0;
    for (std::size_t i = std::min(bytes.size(), step.size()); i-- > 0;) {
        carry += bytes[i] + step[i];
        bytes[i] = static_cast<std::uint8_t>(carry);
        carry >>= 8;
    }
}

/// The MIDI type of the parameters that the editor shows.
inline constexpr int ParameterMidiType = 0;

/// One parameter or block, named by the MIDI type under which a memory map knows it and its address.
struct PRM_ADDRESS {
    int midiType = ParameterMidiType;
    MidiAddress address;

    /// With `step` added to the address so many times.
    constexpr PRM_ADDRESS stepped(MidiAddress step, int times) const
    {
        PRM_ADDRESS result = *this;
        for (; times > 0; times /= 2) {
            if (times % 2 != 0)
                BigEndianAdd(result.address.bytes(), step.bytes());
            BigEndianAdd(step.bytes(), step.bytes());
        }
        return result;
    }

    bool operator==(const PRM_ADDRESS&) const = default;
};

template <>
struct std::hash<PRM_ADDRESS> {
    std::size_t operator()(const PRM_ADDRESS& parameter) const noexcept
    {
        return parameter.address.key() + static_cast<std::size_t>(parameter.midiType);
    }
};
