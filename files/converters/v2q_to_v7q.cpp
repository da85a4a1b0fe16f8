/*
 * Turns each voice record of a v2q file into a v7q voice, with one function per kind of voice.
 * Each function writes the shared start first, then runs a byte map that moves unchanged bytes to
 * their new places, then converts the effect blocks and corrects single values inside the target.
 * Most corrections read what the map has just copied, so the map must come before them. The
 * constructor hands the functions to the base class together with the file size, the header and
 * the place of each group.
 */
#include "files/converters/v2q_to_v7q.h"

#include "files/converters/effect_rules.h"
#include "files/converters/v2q_effects.h"
#include "files/converters/voice_rules.h"

#include <string_view>

namespace {

// The maps leave out the start of the voice and the effect blocks, which have rules of their own.
constexpr ByteRun NormalVoice[] = {
    copied(99, 102, 81), copied(137, 138, 107), copied(173, 175, 131), copied(244, 310, 190), fixed(311, 0),
};
constexpr ByteRun DrumVoice[] = {
    copied(52, 93, 36),
    copied(128, 129, 100),
    copied(164, 166, 124),
    copied(235, 3914, 183),
};
constexpr ByteRun PluginVoice[] = {
    copied(52, 94, 36),
    copied(129, 130, 101),
    copied(165, 167, 125),
    copied(236, 348, 184),
};
// Source byte 147 goes to both 149 and 154. Source bytes 18 and 37 are dropped.
constexpr ByteRun Element[] = {
    copied(0, 17, 0), fixed(18, 0),       copied(19, 27, 19), fixed(28, 11),       copied(29, 37, 28),
    fixed(38, 127),   copied(39, 87, 38), fixed(88, 64),      copied(89, 153, 87), copied(154, 154, 147),
};

using EffectOffsets = std::array<int, 4>;
constexpr EffectOffsets NormalEffects = {85, 109, 134, 156};
constexpr EffectOffsets DrumEffects = {78, 102, 127, 149};
constexpr EffectOffsets PluginEffects = {79, 103, 128, 150};

constexpr Records Elements = {257, 152, 4};
constexpr int ElementNumber = 2;
constexpr int ElementWidenedValue = 94;
constexpr int KeyWidenedValue = 38;
constexpr int ControllerDestination = 2;

// Doubles the distance from 28 and moves the centre to 64: 28 gives 64, 20 gives 48.
void widen(std::uint8_t& value)
{
    value = static_cast<std::uint8_t>(2 * value + 8);
}

// 14 to 32 become 20 to 38, 33 to 61 become 40 to 68, and 62 fills the gap at 39. Anything higher
// becomes 0.
int newDestination(int old)
{
    if (old <= 13)
        return old;
    if (old <= 32)
        return old + 6;
    if (old <= 61)
        return old + 7;
    return old == 62 ? 39 : 0;
}

int newKeyOutput(int old)
{
    // 0 and 1 take the default. Above that, 2 becomes 1 and 9 becomes 8, but 8 stays, so 8 and 9
    // end up alike.
    if (old <= 1)
        return v7q::DefaultKeyOutput;
    return old == 8 ? 8 : old - 1;
}

void convertEffectsAndControllers(ByteView source, const EffectOffsets& effects, MutableByteView target,
                                  const v7q::CommonPart& common)
{
    for (const EffectSlot slot : EffectSlots)
        convertV2QEffect(slot, source.subspan(effects[slot]), target.subspan(common.effects[slot]));

    renumberControllerSources(target, common);
    // Read from the source, because the target already holds converted types, where an unknown one
    // is 0.
    const int insertionA = effectType(source.subspan(effects[InsertionA]));
    const int insertionB = effectType(source.subspan(effects[InsertionB]));
    for (int set = 0; set < common.controllerSets.count; ++set) {
        std::uint8_t& destination = common.controllerSets.at(target, set)[ControllerDestination];
        destination = followV2QEffectParameter(newDestination(destination), insertionA, insertionB);
    }
}

void convertNormalVoice(ByteView source, MutableByteView target)
{
    convertNormalVoiceStart(source, target);
    applyByteMap(NormalVoice, source, target);
    convertEffectsAndControllers(source, NormalEffects, target, v7q::NormalCommon);
    for (int index = 0; index < Elements.count; ++index) {
        const MutableByteView element = v7q::Elements.at(target, index);
        applyByteMap(Element, Elements.at(source, index), element);
        element[ElementNumber] = index;
        widen(element[ElementWidenedValue]);
        translateElement(element);
    }
}

void convertDrumVoice(ByteView source, MutableByteView target)
{
    convertVoiceStart(source, target);
    applyByteMap(DrumVoice, source, target);
    convertEffectsAndControllers(source, DrumEffects, target, v7q::DrumCommon);
    for (int index = 0; index < v7q::DrumKeys.count; ++index) {
        const MutableByteView key = v7q::DrumKeys.at(target, index);
        renumberWave(key, v7q::KeyWave);
        writePair(key, v7q::KeyOutput, newKeyOutput(key[v7q::KeyOutput + 1]));
        widen(key[KeyWidenedValue]);
    }
}

void convertPluginVoice(ByteView source, MutableByteView target)
{
    convertVoiceStart(source, target);
    applyByteMap(PluginVoice, source, target);
    convertEffectsAndControllers(source, PluginEffects, target, v7q::PluginCommon);

    // Here a type that the list does not know is kept.
    const int insertion = effectType(source.subspan(PluginEffects[InsertionA]));
    // convertEffectsAndControllers has already set an unknown type to 0, so this must run after
    // it. The parameters stay lost.
    if (!isKnownEffectType(insertion))
        setEffectType(target.subspan(v7q::PluginCommon.effects[InsertionA]), insertion);
}

Bytes fileHeader()
{
    // The texts cover bytes 0 to 31 and 48 to 51. A string_view leaves out the closing zero, so
    // all other bytes stay 0xFF.
    Bytes header(128, 0xFF);
    std::ranges::copy(std::string_view("A0636 QVN EDITORVer 01.00       "), header.begin());
    std::ranges::copy(std::string_view("KVDN"), header.begin() + 48);
    return header;
}

} // namespace

// The groups stand in the order of v7q::Groups, so the empty entry keeps the place of the second
// normal bank. Each place is an offset, a record size and a count: the first plug-in group ends at
// 226144 + 64 * 304 = 245600, where the next begins.
CV2QToV7QConverter::CV2QToV7QConverter()
    : OldVoiceFileConverter({
        .size = 284544,
        .header = fileHeader(),
        .groups = {{
            {{26400, 880, 128}, convertNormalVoice},
            {},
            {{139584, 5024, 16}, convertDrumVoice},
            {{226144, 304, 64}, convertPluginVoice},
            {{245600, 304, 64}, convertPluginVoice},
            {{265056, 304, 64}, convertPluginVoice},
        }},
    })
{
}
