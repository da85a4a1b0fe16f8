/*
 * Converts a multi file in two steps: the voice image at the front goes back through
 * FindConverter, and the multi image behind it is rearranged by a byte map. The inner target is
 * too small for this converter, so the lookup cannot end up here again.
 */
#include "files/converters/n2q_to_n3q.h"

#include "files/converters/v7q_image.h"
#include "files/converters/v7q_to_v9q.h"
#include "files/mute_solo_trailer.h"

namespace {

constexpr std::size_t MultiSize = 2048;
constexpr std::size_t BareSourceSize = v7q::ImageSize + MultiSize;
constexpr std::size_t SourceSizes[] = {BareSourceSize, BareSourceSize + CN2QToN3QConverter::Padding,
                                       BareSourceSize + MuteSoloTrailer::Size};
constexpr std::size_t TargetSize = CV7QToV9QConverter::TargetSize + MultiSize + CN2QToN3QConverter::Padding;

constexpr int CommonBlock = 512;

// Target byte 686 comes from 754, so source bytes 686 to 753 are dropped, as are 809 to 876.
constexpr ByteRun Multi[] = {
    copied(512, 685, 512),    // common, reverb, chorus
    copied(686, 740, 754),    // master EQ and effect
    copied(741, 1668, 877),   // the parts
    copied(1669, 1728, 1805), // what follows them
};

constexpr int SwitchBits = 608;
// Clears bits 0, 1 and 3.
constexpr std::uint8_t KeptSwitches = 0xF4;

} // namespace

bool CN2QToN3QConverter::Convert(ByteView source, MutableByteView target) const
{
    if (std::ranges::count(SourceSizes, source.size()) == 0 || target.size() != TargetSize)
        return false;
    if (!FindConverter(source.first(v7q::ImageSize), target.first(CV7QToV9QConverter::TargetSize)))
        return false;

    const MutableByteView multi = target.subspan(CV7QToV9QConverter::TargetSize);
    // The map starts at byte 512 and ends at 1728; everything around it, padding included, must
    // become zero.
    std::ranges::fill(multi, 0);
    applyByteMap(Multi, source.subspan(v7q::ImageSize), multi);
    dropUnknownArpeggios(multi.subspan(CommonBlock));
    multi[SwitchBits] &= KeptSwitches;
    return true;
}

int CN2QToN3QConverter::VoiceCount(int memoryType) const
{
    return CV7QToV9QConverter().VoiceCount(memoryType);
}
