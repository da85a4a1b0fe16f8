/*
 * Turns v6q voices into v7q voices, mostly by long straight copies. After the shared start and the
 * byte map, each voice function works inside the target: it renumbers the controller sources,
 * adapts the effect blocks and finishes the elements or drum keys. These steps change copied bytes
 * in place, so they must follow the copy.
 */
#include "files/converters/v6q_to_v7q.h"

#include "files/converters/effect_rules.h"
#include "files/converters/voice_rules.h"

namespace {

constexpr char Header[] = "A0728 QVN V1.00"; // with its final zero

// The maps leave out the start of the voice, which has a rule of its own.
constexpr ByteRun NormalVoice[] = {copied(99, 311, 81)};
// Source bytes 249 to 252, between the common part and the keys, are left out. Plug-in voices lose
// 230 to 233 in the same way, and normal voices 294 to 297.
constexpr ByteRun DrumVoice[] = {copied(52, 264, 36), copied(265, 3914, 253)};
constexpr ByteRun PluginVoice[] = {copied(52, 245, 36), copied(246, 348, 234)};
constexpr ByteRun Element[] = {copied(0, 154, 0)};

constexpr Records Elements = {298, 155, 4};
constexpr int ElementNonZeroValue = 38;
constexpr int KeySwitch = 0;

/// What every kind of voice needs.
void convertCommonPart(MutableByteView voice, const v7q::CommonPart& common)
{
    renumberControllerSources(voice, common);
    translateInsertionPreset(voice.subspan(common.effects[InsertionB]));
}

void mergeInsertionVariants(MutableByteView voice, const v7q::CommonPart& common)
{
    mergeInsertionVariant(voice.subspan(common.effects[InsertionA]));
    mergeInsertionVariant(voice.subspan(common.effects[InsertionB]));
}

void convertNormalVoice(ByteView source, MutableByteView target)
{
    convertNormalVoiceStart(source, target);
    applyByteMap(NormalVoice, source, target);
    convertCommonPart(target, v7q::NormalCommon);
    replaceRetiredChorus(target.subspan(v7q::NormalCommon.effects[Chorus]));
    mergeInsertionVariants(target, v7q::NormalCommon);
    for (int index = 0; index < Elements.count; ++index) {
        const MutableByteView element = v7q::Elements.at(target, index);
        applyByteMap(Element, Elements.at(source, index), element);
        // A 0 becomes 127, the value that the v2q map writes to this byte of its elements.
        if (element[ElementNonZeroValue] == 0)
            element[ElementNonZeroValue] = 127;
        translateElement(element);
    }
}

void convertDrumKey(MutableByteView key)
{
    // For a wave outside the preset memory, renumberWave returns an empty optional, which does not
    // equal 0, so the key skips this block. A preset wave that ends as 0, such as old 0 or one
    // above 1309, becomes wave 1 with KeySwitch at 0.
    if (renumberWave(key, v7q::KeyWave) == 0) {
        writePair(key, v7q::KeyWave.number, 1);
        key[KeySwitch] = 0;
    }
    if (readPair(key, v7q::KeyOutput) == 0)
        writePair(key, v7q::KeyOutput, v7q::DefaultKeyOutput);
}

// Unlike the other two kinds, drum voices do not go through mergeInsertionVariants.
void convertDrumVoice(ByteView source, MutableByteView target)
{
    convertVoiceStart(source, target);
    applyByteMap(DrumVoice, source, target);
    convertCommonPart(target, v7q::DrumCommon);
    for (int index = 0; index < v7q::DrumKeys.count; ++index)
        convertDrumKey(v7q::DrumKeys.at(target, index));
}

void convertPluginVoice(ByteView source, MutableByteView target)
{
    convertVoiceStart(source, target);
    applyByteMap(PluginVoice, source, target);
    convertCommonPart(target, v7q::PluginCommon);
    mergeInsertionVariants(target, v7q::PluginCommon);
}

} // namespace

// The groups lie back to back: 5632 + 128 * 918 = 123136 is where the second begins. The empty
// last entry keeps the place of the third plug-in group.
CV6QToV7QConverter::CV6QToV7QConverter()
    : OldVoiceFileConverter({
        .size = 409088,
        .header = Bytes(std::begin(Header), std::end(Header)),
        .groups = {{
            {{5632, 918, 128}, convertNormalVoice},
            {{123136, 918, 128}, convertNormalVoice},
            {{240640, 3903, 32}, convertDrumVoice},
            {{365536, 337, 64}, convertPluginVoice},
            {{387104, 337, 64}, convertPluginVoice},
            {},
        }},
    })
{
}
