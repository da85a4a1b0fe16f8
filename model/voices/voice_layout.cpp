/*
 * Builds a voice image as a row of whole memory blocks and finds where an address lies in it.
 * append() rejects blocks whose instances would reach outside them, so locate() can compute places
 * without further bounds checks. Both need the same parameter memory, because a block is
 * recognised by its pointer.
 */
#include "model/voices/voice_layout.h"

#include "model/memory/parameter_memory.h"
#include "model/templates/template_error.h"

namespace {

constexpr std::size_t LargestVoice = 1 << 20;

/// An image has the instances of a block `lineCount` bytes apart, whatever their stride in the memory.
std::int64_t instanceStart(const BLK& block, std::int64_t instance)
{
    return instance * block.lineCount;
}

bool instancesFit(const BLK& block)
{
    return std::all_of(block.prms.begin(), block.prms.end(), [&](const BLKPRM& param) {
        const auto last = instanceStart(block, param.instanceCount - 1);
        return fitsInside(last + param.offset, param.size, block.memSize);
    });
}

} // namespace

void VoiceLayout::append(const PRM_ADDRESS& address, const CEditorBlk& memory)
{
    const auto place = memory.FindBlockOfAddress(address);
    requireInTemplate(place.has_value(), "a voice lists an address that is in no block");
    const BLK& block = *place->block;
    const auto first = memory.FindParam(address);
    requireInTemplate(!first || first->param->offset == 0, "a voice lists an address inside a block");
    requireInTemplate(instancesFit(block), "the instances of a block do not fit into a voice");
    requireInTemplate(fitsInside(m_size, block.memSize, LargestVoice), "a voice is too large");

    m_blocks.push_back({address, m_size, block.memSize});
    // For a block that is listed twice, the first offset stays in force, although the image grows
    // by both.
    m_offsets.try_emplace(&block, m_size);
    if (std::find(m_midiTypes.begin(), m_midiTypes.end(), address.midiType) == m_midiTypes.end())
        m_midiTypes.push_back(address.midiType);
    m_size += block.memSize;
}

std::optional<VoiceLayout::Place> VoiceLayout::locate(const MidiAddress& address,
                                                      const CEditorBlk& memory) const
{
    for (const int midiType : m_midiTypes) {
        const auto found = memory.FindBlockOfAddress({midiType, address});
        const auto place = found ? found->paramAt(address) : std::nullopt;
        const auto blockOffset = place ? m_offsets.find(place->block) : m_offsets.end();
        if (blockOffset == m_offsets.end())
            continue;

        const BLK& block = *place->block;
        const BLKPRM& param = *place->param;
        const int offset = static_cast<int>(instanceStart(block, place->instance)) + param.offset;
        // With 16 bytes per instance, a parameter at offset 4 of instance 2 starts at 2 * 16 + 4 =
        // 36 and has 16 - 4 = 12 bytes to the end of its instance. A parameter that crosses that
        // end still gets its full size. instancesFit() keeps the lower bound from exceeding the
        // upper, which std::clamp() requires.
        const int blockSize = std::clamp(block.lineCount - param.offset, param.size, block.memSize - offset);
        return Place{blockOffset->second + offset, param.size, blockSize};
    }
    return std::nullopt;
}
