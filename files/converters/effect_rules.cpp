/*
 * Rewrites single effect blocks in place where a newer format numbers types or parameters
 * differently. The rules read the type from the block's first two bytes and leave a block of any
 * other type as it is, so they can be called on every block of the fitting slot.
 */
#include "files/converters/effect_rules.h"

#include "files/converters/byte_map.h"

#include <array>

namespace {

constexpr int TypeWithPresets = 0xE50;
constexpr std::uint8_t NewPresets[] = {11, 8, 5};

// In place of an old parameter's number: the new parameter gets a fixed value.
constexpr int Zero = -1;
// Both bytes of the pair become 1, which reads as 129.
constexpr int Ones = -2;

// `sources` is indexed by the new parameter and names the old one: in the first row, new parameter
// 4 takes old parameter 2.
constexpr struct {
    int oldType;
    int newType;
    std::array<int, EffectParameterCount> sources;
} RetiredChoruses[] = {
    {0x240, 0x210, {0, 0, 0, 0, 2, 3, Zero, Zero, Zero, 9, Zero, Zero, 5, 6, 7, 8}},
    {0x248, 0x220, {0, 2, 0, 2, 3, Ones, Ones, Zero, Zero, 9, Zero, Zero, 5, 6, 7, 8}},
};

constexpr struct {
    int variant;
    int type;
} InsertionVariants[] = {{0xA08, 0xA00}, {0xF18, 0xF10}};

int parameterFrom(ByteView block, int source)
{
    switch (source) {
    case Zero: return 0;
    case Ones: return pairValue(1, 1);
    default: return readPair(block, effectParameterOffset(source));
    }
}

} // namespace

int effectType(ByteView block)
{
    return BigEndianToInt(block.first(2));
}

void setEffectType(MutableByteView block, int type)
{
    IntToBigEndian(type, block.first(2));
}

void translateInsertionPreset(MutableByteView block)
{
    // The low byte of the first pair; a preset of 1 becomes 8, and one from 3 up stays.
    std::uint8_t& preset = block[effectParameterOffset(0) + 1];
    if (effectType(block) == TypeWithPresets && preset < std::size(NewPresets))
        preset = NewPresets[preset];
}

void replaceRetiredChorus(MutableByteView block)
{
    for (const auto& chorus : RetiredChoruses) {
        if (effectType(block) != chorus.oldType)
            continue;
        // A copy is needed because sources are read after their places are overwritten: new
        // parameter 12 takes old 5.
        const Bytes old = toBytes(block.first(effectParameterOffset(EffectParameterCount)));
        setEffectType(block, chorus.newType);
        for (int parameter = 0; parameter < EffectParameterCount; ++parameter)
            writePair(block, effectParameterOffset(parameter), parameterFrom(old, chorus.sources[parameter]));
    }
}

void mergeInsertionVariant(MutableByteView block)
{
    for (const auto& [variant, type] : InsertionVariants) {
        if (effectType(block) == variant)
            setEffectType(block, type);
    }
}
