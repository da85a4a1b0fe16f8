#pragma once

#include "model/memory/block.h"

/// Finds the first block that holds an address, at a cost that does not grow with the number of blocks.
///
/// A range is filed under those of its address bytes that cannot vary. Templates use only a few such shapes,
/// so a search is one hash lookup for each.
class BlockIndex {
public:
    BlockIndex() = default;
    explicit BlockIndex(const std::vector<BLK>& blocks);

    /// The block's position in the list.
    std::optional<int> find(const PRM_ADDRESS& address) const;

private:
    struct Range {
        int block;
        BLKADRINFO addresses;
    };

    /// Each has FF where a range's byte is fixed, and 00 where it varies.
    std::vector<MidiAddress> m_shapes;
    std::unordered_map<PRM_ADDRESS, std::vector<Range>> m_ranges;
};
