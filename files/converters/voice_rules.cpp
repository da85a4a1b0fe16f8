/*
 * Translates the parts of an old voice whose numbering or scale changed, such as arpeggio types,
 * categories, waves, times and cutoffs, with small tables and formulas. The two functions for the
 * start of a voice read the source and write the target, and convertNormalVoiceStart builds on
 * convertVoiceStart. The others change a target block in place and expect old values there, so a
 * second run would translate the results again. translateElement runs the steps for an element in
 * an order that matters.
 */
#include "files/converters/voice_rules.h"

#include "files/converters/value_tables.h"

namespace {

// Bytes 20 and 21 are left out, as convertVoiceStart computes them. The copied source bytes end at
// 35, which is why the maps for each kind of voice go on from 36.
constexpr ByteRun VoiceStart[] = {
    copied(0, 18, 0), fixed(19, 0),       copied(22, 30, 21),  fixed(31, 0),
    fixed(32, 2),     fixed(33, 0),       copied(34, 37, 30),  fixed(38, 1),
    fixed(39, 0),     copied(40, 41, 34), filled(42, 51, 127),
};
constexpr ByteRun NormalVoiceStart[] = {copied(52, 85, 36), copied(87, 96, 71), fixed(98, 0)};
constexpr ByteRun ElementEnd[] = {fixed(155, 0), filled(156, 158, 127)};

// In an old voice.
constexpr int OldArpeggioBank = 19;
constexpr int OldArpeggioNumber = 20;
constexpr int OldCategory = 70;

// In a new voice.
constexpr int MainCategory = 86;
constexpr int SubCategory = 97;

// In an element.
constexpr int SteepValue = 17;
constexpr int ScaledTime = 33;
constexpr int ScalingLevel = 37;
constexpr int FilterType = 89;
constexpr int Cutoff = 90;
constexpr int FirstGentleValue = 149;
constexpr int CutoffDepth = 153;
constexpr int SecondGentleValue = 154;

// User numbers count on from FirstUserType. Bank 1, number 5 reads table entry 1 * 128 + 5 = 133.
// A higher bank, or a preset number from 128 up, gives 0.
int newArpeggioType(int bank, int number)
{
    constexpr int UserBank = 2;
    constexpr int PresetsPerBank = 128;
    constexpr int FirstUserType = pairValue(64, 0);
    if (bank == UserBank)
        return FirstUserType + number;
    return bank < UserBank && number < PresetsPerBank ? NewArpeggioTypes[bank * PresetsPerBank + number] : 0;
}

struct Category {
    int main;
    int sub;
};

// 1 to 12 become main 1 with sub 0 to 11. Main 2 takes 16 to 24 as sub 0 to 8 and 13 to 15 as sub
// 9 to 11. 25 to 31 become main 3 to 9.
Category newCategory(int old)
{
    if (old == 0 || old > 31)
        return {0, 0};
    if (old <= 12)
        return {1, old - 1};
    if (old <= 15)
        return {2, old - 4};
    if (old <= 24)
        return {2, old - 16};
    return {old - 22, 0};
}

struct WaveEntry {
    int oldWave;
    int value;
};

/// The waves between two of these are spread evenly between their new numbers, which is exact from 21 to 87
/// and from 93 to 154, and an estimate elsewhere.
constexpr WaveEntry KnownWaves[] = {{0, 0},   {1, 5},    {2, 10},    {4, 10},     {21, 31},
                                    {87, 97}, {93, 114}, {154, 175}, {1309, 1709}};
constexpr WaveEntry KnownWaveShifts[] = {{80, 12}, {92, -24}, {184, 24}, {594, 40}, {600, -29}};

/// A number that no old wave had becomes 0.
int newWaveNumber(int old)
{
    for (std::size_t index = 1; index < std::size(KnownWaves); ++index) {
        const WaveEntry& below = KnownWaves[index - 1];
        const WaveEntry& above = KnownWaves[index];
        // The division rounds down: old 700 lies between 154 and 1309 and gives 175 + 546 * 1534 /
        // 1155 = 900.
        if (old <= above.oldWave)
            return below.value
                   + (old - below.oldWave) * (above.value - below.value) / (above.oldWave - below.oldWave);
    }
    return 0;
}

int waveShift(int old)
{
    const auto* entry = std::ranges::find(KnownWaveShifts, old, &WaveEntry::oldWave);
    return entry != std::end(KnownWaveShifts) ? entry->value : 0;
}

/// The index whose entry is nearest to a fraction of the entry at `index`; `index` if that is off the scale.
int scaledOn(const std::array<int, 128>& scale, int index, int factor, int divisor)
{
    const int wanted = scale[index] * factor / divisor;
    // The search needs a scale that rises. If the entries on both sides are equally near, the
    // lower one wins.
    const int above = std::ranges::upper_bound(scale, wanted) - scale.begin();
    if (above == std::ssize(scale))
        return index;
    return above > 0 && wanted - scale[above - 1] <= scale[above] - wanted ? above - 1 : above;
}

void scaleTime(MutableByteView element)
{
    std::uint8_t& time = element[ScaledTime];
    const int factor = lookUpClamped(TimeFactors, element[ScalingLevel]);
    // The index found on the first scale is the starting index on the second, so the factor acts
    // twice, over 128 and then over 255. A time of 0 or from 128 up stays, and so does any time if
    // the factor is 0.
    if (time != 0 && time < FirstTimeScale.size() && factor != 0)
        time = scaledOn(SecondTimeScale, scaledOn(FirstTimeScale, time, factor, 128), factor, 255);
}

int cutoffPitch(int cutoff)
{
    return LowerCutoffScale[cutoff % 128] + cutoff / 128 * UpperCutoffStep;
}

// Works the depth into the cutoff. A depth of 40 raises the wanted pitch by 40 * 75 / 2 = 1500, or
// by 750 if FirstGentleValue is 0. The cutoff then climbs while the next step's pitch is not above
// that, at most to 255.
void raiseCutoff(MutableByteView element)
{
    constexpr int LastCutoff = 255;
    int cutoff = readPair(element, Cutoff) & LastCutoff;
    const int wanted =
        cutoffPitch(cutoff) + element[CutoffDepth] * 75 / (element[FirstGentleValue] != 0 ? 2 : 4);
    while (cutoff < LastCutoff && cutoffPitch(cutoff + 1) <= wanted)
        ++cutoff;
    writePair(element, Cutoff, cutoff);
}

} // namespace

void convertVoiceStart(ByteView source, MutableByteView target)
{
    applyByteMap(VoiceStart, source, target);
    writePair(target, v7q::ArpeggioType, newArpeggioType(source[OldArpeggioBank], source[OldArpeggioNumber]));
}

void convertNormalVoiceStart(ByteView source, MutableByteView target)
{
    convertVoiceStart(source, target);
    applyByteMap(NormalVoiceStart, source, target);
    const Category category = newCategory(source[OldCategory]);
    target[MainCategory] = category.main;
    target[SubCategory] = category.sub;
}

void renumberControllerSources(MutableByteView voice, const v7q::CommonPart& common)
{
    for (int set = 0; set < common.controllerSets.count; ++set) {
        std::uint8_t& source = common.controllerSets.at(voice, set).front();
        // One chain of tests, so that a 6 that becomes 4 does not go on to 12.
        if (source == 4)
            source = 12;
        else if (source == 6)
            source = 4;
    }
}

std::optional<int> renumberWave(MutableByteView block, const v7q::WaveFields& wave)
{
    if (block[wave.memory] != 0)
        return std::nullopt;
    const int old = readPair(block, wave.number);
    const int number = newWaveNumber(old);
    writePair(block, wave.number, number);
    // The shift goes by the old number. Wave 594 with a value of 100 would reach 140 and stops at
    // 112. Preset waves without a shift are clamped as well.
    block[wave.centred] = std::clamp(block[wave.centred] + waveShift(old), 16, 112);
    return number;
}

void translateElement(MutableByteView element)
{
    renumberWave(element, v7q::ElementWave);
    scaleTime(element);
    raiseCutoff(element); // before the value that it looks at is translated
    element[SteepValue] = lookUpClamped(SteepCurve, element[SteepValue]);
    element[FilterType] = lookUpClamped(NewFilterTypes, element[FilterType]);
    for (const int position : {FirstGentleValue, SecondGentleValue})
        element[position] = lookUpClamped(GentleCurve, element[position]);
    // An empty source is enough, because ElementEnd holds only constant bytes.
    applyByteMap(ElementEnd, {}, element);
}
