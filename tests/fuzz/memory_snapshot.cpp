/*
 * Keeps the contents of both memory maps as one flat run of bytes, with the mutes and solos beside
 * it. Taking, comparing and restoring walk the same list of places in the same order. No sizes are
 * stored, so a snapshot fits maps with the layout it was taken from and no others. scramble()
 * makes changes that such a comparison can detect.
 */
#include "tests/fuzz/memory_snapshot.h"

#include "model/map/memory_map.h"
#include "service/memory/instrument_layout.h"
#include "service/memory/memory_maps.h"
#include "tests/files/sample_files.h"

#include <cstring>

namespace {

// The views point into the maps and copy nothing, so they hold until a map reallocates its memory.
// Both maps must exist.
std::vector<MutableByteView> placesOf(const MemoryMaps& maps)
{
    std::vector<MutableByteView> places;
    for (CPrmCtrl* map : {maps.multiMap(), maps.voiceMap()}) {
        for (int bank = 0; bank < map->GetBankCount(); ++bank) {
            const int voiceCount = map->GetCategory(bank)->bank.voiceCount;
            for (int voice = 0; voice < voiceCount; ++voice)
                places.push_back(map->voiceMemory().image(bank, voice));
        }
        for (const BLK& block : map->memory().blocks())
            places.emplace_back(const_cast<Bytes&>(block.currentMem));
    }
    // An empty view may have a null pointer, which memcpy() and memcmp() must not be given even
    // for a size of 0.
    std::erase_if(places, [](ByteView place) { return place.empty(); });
    return places;
}

std::vector<bool> switchesOf(const CPrmCtrl& multi)
{
    // Part n has its mute at 2n and its solo at 2n + 1, the order in which restore() reads them
    // back.
    std::vector<bool> switches;
    for (int part = 0; part < PartCount; ++part)
        switches.insert(switches.end(), {multi.IsPartMute(part), multi.IsPartSolo(part)});
    return switches;
}

} // namespace

// The sanitizer's memmove(), which the standard algorithms use, goes byte by byte.
void MemorySnapshot::take(const MemoryMaps& maps)
{
    m_switches = switchesOf(*maps.multiMap());
    const auto places = placesOf(maps);
    std::size_t size = 0;
    for (const ByteView place : places)
        size += place.size();
    // Reuses the earlier allocation if it is large enough, which makes a repeated take() cheap.
    m_bytes.resize(size);
    std::uint8_t* kept = m_bytes.data();
    for (const ByteView place : places) {
        std::memcpy(kept, place.data(), place.size());
        kept += place.size();
    }
}

bool MemorySnapshot::matches(const MemoryMaps& maps) const
{
    const std::uint8_t* kept = m_bytes.data();
    for (const ByteView place : placesOf(maps)) {
        if (std::memcmp(place.data(), kept, place.size()) != 0)
            return false;
        kept += place.size();
    }
    return m_switches == switchesOf(*maps.multiMap());
}

void MemorySnapshot::restore(const MemoryMaps& maps) const
{
    const std::uint8_t* kept = m_bytes.data();
    for (const MutableByteView place : placesOf(maps)) {
        std::memcpy(place.data(), kept, place.size());
        kept += place.size();
    }
    CPrmCtrl& multi = *maps.multiMap();
    auto on = m_switches.begin();
    for (int part = 0; part < PartCount; ++part) {
        multi.SetPartMute(part, *on++, false);
        multi.SetPartSolo(part, *on++, false);
    }
    // Comes last, since the bytes above were written behind the map's back.
    multi.InitMemory();
}

void scramble(const MemoryMaps& maps)
{
    CPrmCtrl& voices = *maps.voiceMap();
    unsigned seed = 0;
    // The first bank that is not editable ends the loop, so the editable banks have to come first
    // and be followed by another.
    for (int bank = 0; voices.GetCategory(bank)->bank.editable; ++bank) {
        for (int voice = 0; voice < voices.GetCategory(bank)->bank.voiceCount; ++voice) {
            const MutableByteView image = voices.voiceMemory().image(bank, voice);
            // Each voice has a seed of its own, 1, 2, 3 and so on, so voices that change places
            // show as well.
            put(image, 0, noise(image.size(), ++seed));
        }
    }
    maps.multiMap()->edit({ParameterMidiType, partAddress(1, PartParameter::Program)}, 17,
                          EditOrigin::Service);
    maps.multiMap()->SetPartMute(2, true, false);
}
