#pragma once

#include "platform/system/bytes.h"

/// The assign styles below 100. They convert between the MIDI form of a parameter, seven bits to a byte, and
/// its memory form. Any other number copies the bytes as they are.
enum class Codec : int {
    FourNibbles = 1,
    TwoNibbles = 2,
    TenBits = 3,
    FourteenBits = 4,
    SevenBitBytes = 5,
    NibblePairs = 6, ///< packs when decoding, copies when encoding
    TwentyOneBits = 7,
    TwentyEightBits = 8,
};

// The result is as long as the codec makes it. Bytes that the codec needs and is not given count as 0.
Bytes DecodeParamData(int codec, ByteView midiForm);
Bytes EncodeParamData(int codec, ByteView memoryForm);

constexpr unsigned HexBytesToInt(ByteView bytes)
{
    return static_cast<unsigned>(BigEndianToInt(bytes));
}
