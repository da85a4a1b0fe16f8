/*
 * Packs the mute and solo flags into a text tail of fixed size and reads them back from the end of
 * a longer stream.
 */
#include "files/mute_solo_trailer.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view Prefix = "mutesolo:6F1C52A8-93D4-4B7E-A05B-2E8C71D9F364|";
constexpr std::uint8_t Muted = 'M';
constexpr std::uint8_t Soloed = 'S';
constexpr std::uint8_t Off = '.';

// The prefix takes 46 bytes and the 16 parts take 2 each, 78 in all. CheckTrailer() cuts by Size,
// so it must change with either.
static_assert(Prefix.size() + 2 * MuteSoloTrailer::PartCount == MuteSoloTrailer::Size);

} // namespace

Bytes BuildTrailer(const MuteSoloTrailer& trailer)
{
    Bytes bytes(Prefix.begin(), Prefix.end());
    for (int part = 0; part < MuteSoloTrailer::PartCount; ++part) {
        bytes.push_back(trailer.mutes[part] ? Muted : Off);
        bytes.push_back(trailer.solos[part] ? Soloed : Off);
    }
    return bytes;
}

std::optional<MuteSoloTrailer> CheckTrailer(ByteView bytes)
{
    if (bytes.size() < MuteSoloTrailer::Size)
        return std::nullopt;
    bytes = bytes.last(MuteSoloTrailer::Size);
    if (!std::ranges::equal(bytes.first(Prefix.size()), Prefix))
        return std::nullopt;

    MuteSoloTrailer trailer;
    const ByteView pairs = bytes.subspan(Prefix.size());
    for (int part = 0; part < MuteSoloTrailer::PartCount; ++part) {
        // Any byte but the exact letter reads as off, so an odd flag does not reject the trailer.
        trailer.mutes[part] = pairs[2 * part] == Muted;
        trailer.solos[part] = pairs[2 * part + 1] == Soloed;
    }
    return trailer;
}
