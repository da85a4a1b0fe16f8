/*
 * Writes a v9q image from a v7q image, and has a v7q image made first if the source is of another
 * size. Convert clears the target and walks a table of groups; for each voice it copies the name
 * into the directory, runs the group's function and then resets arpeggio types that are out of
 * range. The voice functions shift everything behind the common part by four bytes, so their
 * corrections use positions of their own for elements and drum keys.
 */
#include "files/converters/v7q_to_v9q.h"

#include "files/converters/v7q_image.h"

namespace {

constexpr int LastArpeggioType = 1786;
constexpr Records ArpeggioVariations = {42, 2, 5};
constexpr int NoVariation = pairValue(127, 127);

// The common part of every kind of voice grows by four bytes.
constexpr ByteRun NormalVoice[] = {copied(0, 311, 0), filled(312, 313, 0), filled(314, 315, 64),
                                   copied(316, 951, 312)};
constexpr ByteRun DrumVoice[] = {copied(0, 264, 0), filled(265, 266, 0), filled(267, 268, 64),
                                 copied(269, 4137, 265)};
constexpr ByteRun PluginVoice[] = {copied(0, 245, 0), filled(246, 247, 0), filled(248, 249, 64),
                                   copied(250, 352, 246)};
constexpr ByteRun DirectoryEntry[] = {copied(0, 13, 0)};

// Four above the v7q positions, 312 and 265, because the corrections run on voices that are
// already in the new layout.
constexpr Records Elements = {316, 159, 4};
constexpr Records DrumKeys = {269, 50, 73};

// The wave memories that the newer instrument lacks.
constexpr int LostElementMemory = 1;
constexpr int LostKeyMemory = 2;

void dropWaveOf(int lostMemory, MutableByteView block, const v7q::WaveFields& wave)
{
    // A wave from the lost memory falls back to number 0 of the preset memory. Waves from other
    // memories are left alone.
    if (block[wave.memory] == lostMemory) {
        block[wave.memory] = 0;
        writePair(block, wave.number, 0);
    }
}

void convertNormalVoice(ByteView source, MutableByteView target)
{
    applyByteMap(NormalVoice, source, target);
    for (int element = 0; element < Elements.count; ++element)
        dropWaveOf(LostElementMemory, Elements.at(target, element), v7q::ElementWave);
}

void convertDrumVoice(ByteView source, MutableByteView target)
{
    applyByteMap(DrumVoice, source, target);
    for (int index = 0; index < DrumKeys.count; ++index) {
        const MutableByteView key = DrumKeys.at(target, index);
        dropWaveOf(LostKeyMemory, key, v7q::KeyWave);
        if (readPair(key, v7q::KeyOutput) == v7q::DefaultKeyOutput)
            writePair(key, v7q::KeyOutput, 0);
    }
}

void convertPluginVoice(ByteView source, MutableByteView target)
{
    applyByteMap(PluginVoice, source, target);
}

/// In the order of the target's memory types.
constexpr struct {
    Records source;
    Records names;
    Records voices;
    // Null in the empty entry, where Convert does not call it because the count is 0.
    void (*convert)(ByteView, MutableByteView);
} Groups[] = {
    {v7q::Bank1.voices, {128, 14, 128}, {8192, 952, 128}, convertNormalVoice},
    {v7q::Bank2.voices, {1920, 14, 128}, {130048, 952, 128}, convertNormalVoice},
    {}, // the third normal bank stays empty
    {v7q::Drums.voices, {5504, 14, 32}, {373760, 4138, 32}, convertDrumVoice},
    {v7q::Plugins1.voices, {5952, 14, 64}, {506176, 353, 64}, convertPluginVoice},
    {v7q::Plugins2.voices, {6848, 14, 64}, {528768, 353, 64}, convertPluginVoice},
};

} // namespace

bool CV7QToV9QConverter::Convert(ByteView source, MutableByteView target) const
{
    // Both failures return before the target is touched.
    if (target.size() != TargetSize)
        return false;

    // Declared outside the block below because source becomes a view of it and is read until the
    // end.
    Bytes converted;
    if (source.size() != v7q::ImageSize) {
        converted.resize(v7q::ImageSize);
        if (!FindConverter(source, converted))
            return false;
        source = converted;
    }

    // Bytes that no map writes, such as the whole third bank, get their 0 from here.
    std::ranges::fill(target, 0);
    for (const auto& group : Groups) {
        for (int index = 0; index < group.source.count; ++index) {
            const ByteView oldVoice = group.source.at(source, index);
            const MutableByteView voice = group.voices.at(target, index);
            applyByteMap(DirectoryEntry, oldVoice, group.names.at(target, index));
            group.convert(oldVoice, voice);
            dropUnknownArpeggios(voice);
        }
    }
    return true;
}

int CV7QToV9QConverter::VoiceCount(int memoryType) const
{
    // The index is the target's memory type, so 2, the empty bank, gives 0, as does a number
    // outside the table.
    return fitsInside(memoryType, 1, std::size(Groups)) ? Groups[memoryType].source.count : 0;
}

void dropUnknownArpeggios(MutableByteView common)
{
    // 1786 stays and 1787 becomes 0. The user types that convertVoiceStart writes begin at
    // pairValue(64, 0), above the limit, so they are reset too.
    if (readPair(common, v7q::ArpeggioType) > LastArpeggioType)
        writePair(common, v7q::ArpeggioType, 0);
    for (int index = 0; index < ArpeggioVariations.count; ++index) {
        const MutableByteView variation = ArpeggioVariations.at(common, index);
        // A variation that already holds NoVariation is above the limit as well and is rewritten
        // with the same value.
        if (readPair(variation, 0) > LastArpeggioType)
            writePair(variation, 0, NoVariation);
    }
}
