/*
 * Copies the parameter blocks of a voice between the voice memory and a flat record of a file. The
 * constructor walks a block address list once and fixes the address, offset and size of each
 * block; collecting and applying then follow that table. A record passed in must hold at least
 * recordSize() bytes, since its blocks are cut out without a check.
 */
#include "files/record_blocks.h"

#include "model/map/memory_map.h"
#include "model/midi/message_builder.h"
#include "model/voices/block_address_lists.h"
#include "model/voices/voice_memory.h"

RecordBlocks::RecordBlocks(const CPrmCtrl& map, int blockList, Spacing spacing)
    : m_blockList(blockList)
{
    for (const LIBQVNDATA_ADRS& address : map.blockAddressLists().blocks(blockList)) {
        const std::optional<ParamPlace> place = map.memory().FindParam(address);
        // Without the size of this block, the offsets of all later ones could not be worked out.
        if (!place)
            break;
        // Blocks with parameter offsets 0 and 4 and sizes 10 and 6 lie at 0 and 14 in a record of
        // 20 bytes. Back to back, they lie at 0 and 10 in one of 16.
        const std::size_t gap = spacing == Spacing::ByParameterOffset ? place->param->offset : 0;
        const std::size_t size = place->block->lineCount;
        m_blocks.push_back({address.address, m_recordSize + gap, size});
        m_recordSize += gap + size;
    }
}

bool RecordBlocks::fit(const CQvnMem& memory, int bank, int voice) const
{
    return !memory.GetVoiceData(bank, voice).empty()
           && std::ranges::all_of(m_blocks, [&](const Block& block) {
                  return memory.FindVoiceParam(bank, voice, block.address).has_value();
              });
}

void RecordBlocks::CollectVoice(const CQvnMem& memory, int bank, int voice, MutableByteView record) const
{
    collectImage(memory, bank, memory.GetVoiceData(bank, voice), record);
}

void RecordBlocks::collectImage(const CQvnMem& memory, int bank, ByteView image, MutableByteView record) const
{
    for (const Block& block : m_blocks) {
        // A block without a place leaves its part of the record as the caller filled it.
        if (const auto stored = memory.FindImageParam(bank, image, block.address))
            copyWhatFits(stored->rest, record.subspan(block.offset, block.size));
    }
}

void RecordBlocks::applyVoice(ByteView record, CQvnMem& memory, int bank, int voice) const
{
    applyVoice(record, memory, bank, voice, placesIn(memory, bank));
}

RecordBlocks::BankPlaces RecordBlocks::placesIn(const CQvnMem& memory, int bank) const
{
    BankPlaces places;
    places.reserve(m_blocks.size());
    for (const Block& block : m_blocks)
        places.push_back(memory.placeInCategory(bank, block.address));
    return places;
}

void RecordBlocks::applyVoice(ByteView record, CQvnMem& memory, int bank, int voice,
                              const BankPlaces& places) const
{
    // Places and blocks are matched by index, so `places` must come from placesIn() of this same
    // object and for this same bank.
    for (std::size_t i = 0; i < m_blocks.size() && i < places.size(); ++i) {
        if (!places[i])
            continue;
        const ByteView source = record.subspan(m_blocks[i].offset, m_blocks[i].size);
        // A voice that already holds these bytes keeps the image that it may share with others.
        if (const auto stored = memory.storedParamAt(bank, voice, *places[i]);
            !stored || holdsAsSent(stored->rest, source))
            continue;
        if (const auto stored = memory.paramAt(bank, voice, *places[i]))
            copyAsSent(source, stored->rest);
    }
}

void copyWhatFits(ByteView source, MutableByteView target)
{
    std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
}
