#pragma once

#include "model/midi/address.h"

#include <optional>
#include <unordered_map>

class CEditorBlk;
struct BLK;

/// One memory block of a voice image.
struct QVNMEM_ADRS {
    PRM_ADDRESS address;
    int offset = 0; ///< in the image
    int size = 0;
};

/// Where the images of a category hold what: whole blocks of the parameter memory, back to back. It refers
/// to those blocks, so it is good until the parameter memory loads again.
class VoiceLayout {
public:
    /// Always inside the image.
    struct Place {
        int offset = 0;
        int paramSize = 0;
        int blockSize = 0; ///< from the parameter to the end of its instance of the block
    };

    /// Throws TemplateError unless the address is the start of a block.
    void append(const PRM_ADDRESS& address, const CEditorBlk& memory);

    const std::vector<QVNMEM_ADRS>& blocks() const { return m_blocks; }
    int size() const { return m_size; }
    /// In constant time.
    std::optional<Place> locate(const MidiAddress& address, const CEditorBlk& memory) const;

private:
    std::vector<QVNMEM_ADRS> m_blocks;
    int m_size = 0;
    std::vector<int> m_midiTypes;
    std::unordered_map<const BLK*, int> m_offsets;
};
