/*
 * Converts parameter values between their MIDI form and their memory form. The number codecs share
 * one table and one repacking routine, which decoding and encoding call with the two layouts
 * swapped; the other codecs go byte by byte. No state is kept, so calls may come in any order.
 */
#include "model/styles/codecs.h"

namespace {

/// How a number is spread over bytes, the high end first.
struct Layout {
    int byteCount;
    int bitsPerByte;
};

struct NumberCodec {
    Codec codec;
    Layout midiForm;
    Layout memoryForm;
    int bits;
};

constexpr NumberCodec NumberCodecs[] = {
    {Codec::FourNibbles, {4, 4}, {2, 8}, 16},   {Codec::TwoNibbles, {2, 4}, {1, 8}, 8},
    {Codec::TenBits, {2, 7}, {2, 7}, 10},       {Codec::FourteenBits, {2, 7}, {2, 8}, 14},
    {Codec::TwentyOneBits, {3, 7}, {3, 8}, 21}, {Codec::TwentyEightBits, {4, 7}, {4, 8}, 28},
};

const NumberCodec* numberCodec(Codec codec)
{
    for (const NumberCodec& entry : NumberCodecs) {
        if (entry.codec == codec)
            return &entry;
    }
    return nullptr;
}

constexpr unsigned lowBits(unsigned number, int count)
{
    return number & ((1U << count) - 1);
}

// FourNibbles decodes 01 02 03 04 to the number 0x1234 and so to the bytes 12 34. Bytes beyond the
// layout's count are ignored.
Bytes repack(ByteView bytes, Layout from, Layout to, int bits)
{
    // The two-byte codecs let a stray eighth bit through to the byte before.
    const int bitsRead = from.byteCount == 2 && from.bitsPerByte == 7 ? 8 : from.bitsPerByte;
    unsigned number = 0;
    for (int i = 0; i < from.byteCount; ++i)
        number = number << from.bitsPerByte | (i < std::ssize(bytes) ? lowBits(bytes[i], bitsRead) : 0);
    // The layout can hold more bits than the codec has: TenBits reads 7F 7F as 16383, keeps 1023
    // and writes 07 7F.
    number = lowBits(number, bits);

    Bytes result(to.byteCount);
    // Filled from the last byte backwards, since the low bits come off the number first.
    for (auto byte = result.rbegin(); byte != result.rend(); ++byte, number >>= to.bitsPerByte)
        *byte = lowBits(number, to.bitsPerByte);
    return result;
}

Bytes copyBytes(Codec codec, ByteView bytes)
{
    Bytes result = toBytes(bytes);
    if (codec == Codec::SevenBitBytes) {
        for (std::uint8_t& byte : result)
            byte &= 0x7F;
    }
    return result;
}

Bytes packNibblePairs(ByteView nibbles)
{
    Bytes result;
    // A last nibble without a partner is dropped.
    for (std::size_t i = 0; i + 1 < nibbles.size(); i += 2)
        result.push_back(nibbles[i] << 4 | (nibbles[i + 1] & 0x0F));
    return result;
}

} // namespace

Bytes DecodeParamData(int codec, ByteView midiForm)
{
    const auto kind = static_cast<Codec>(codec);
    if (const NumberCodec* number = numberCodec(kind))
        return repack(midiForm, number->midiForm, number->memoryForm, number->bits);
    return kind == Codec::NibblePairs ? packNibblePairs(midiForm) : copyBytes(kind, midiForm);
}

Bytes EncodeParamData(int codec, ByteView memoryForm)
{
    const auto kind = static_cast<Codec>(codec);
    if (const NumberCodec* number = numberCodec(kind))
        return repack(memoryForm, number->memoryForm, number->midiForm, number->bits);
    return copyBytes(kind, memoryForm);
}
