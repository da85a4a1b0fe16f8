#include "model/memory/block_index.h"

namespace {

MidiAddress shapeOf(const BLKADRINFO& range)
{
    MidiAddress shape = range.adrsLow;
    for (std::size_t i = 0; i < shape.size(); ++i)
        shape[i] = range.adrsLow[i] == range.adrsHigh[i] ? 0xFF : 0x00;
    return shape;
}

MidiAddress fixedBytes(MidiAddress address, MidiAddress shape)
{
    for (std::size_t i = 0; i < address.size(); ++i)
        address[i] &= shape[i];
    return address;
}

} // namespace

BlockIndex::BlockIndex(const std::vector<BLK>& blocks)
{
    for (int block = 0; block < std::ssize(blocks); ++block) {
        for (const BLKADRINFO& range : blocks[block].adrsInfo) {
            const MidiAddress shape = shapeOf(range);
            if (std::ranges::find(m_shapes, shape) == m_shapes.end())
                m_shapes.push_back(shape);
            m_ranges[{blocks[block].midiType, fixedBytes(range.adrsLow, shape)}].push_back({block, range});
        }
    }
}

std::optional<int> BlockIndex::find(const PRM_ADDRESS& address) const
{
    std::optional<int> first;
    for (const MidiAddress shape : m_shapes) {
        const auto candidates = m_ranges.find({address.midiType, fixedBytes(address.address, shape)});
        if (candidates == m_ranges.end())
            continue;
        for (const Range& range : candidates->second) {
            if (range.addresses.holds(address.address)) {
                first = std::min(range.block, first.value_or(range.block));
                break;
            }
        }
    }
    return first;
}
