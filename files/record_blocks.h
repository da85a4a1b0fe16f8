#pragma once

#include "model/midi/address.h"
#include "model/voices/voice_layout.h"

#include <optional>
#include <vector>

class CPrmCtrl;
class CQvnMem;

/// Where the blocks of a voice lie in its record in a file.
class RecordBlocks {
public:
    enum class Spacing {
        BackToBack,
        ByParameterOffset ///< before each block, a gap as long as the offset of the parameter that names it
    };

    /// The blocks of one of the map's block address lists, up to the first that the map does not know.
    RecordBlocks(const CPrmCtrl& map, int blockList, Spacing spacing);

    int blockList() const { return m_blockList; }
    std::size_t recordSize() const { return m_recordSize; }

    /// True if the voice has a place for every block. The two transfers skip a block that has none.
    bool fit(const CQvnMem& memory, int bank, int voice) const;
    void CollectVoice(const CQvnMem& memory, int bank, int voice, MutableByteView record) const;
    /// The same from an image of a voice of the bank that the memory does not hold.
    void collectImage(const CQvnMem& memory, int bank, ByteView image, MutableByteView record) const;
    /// Bytes above 7F arrive as 7F, which is what the instrument would be sent.
    void applyVoice(ByteView record, CQvnMem& memory, int bank, int voice) const;

    /// Where each block lies in the voices of a bank, which is the same for all of them.
    using BankPlaces = std::vector<std::optional<VoiceLayout::Place>>;
    BankPlaces placesIn(const CQvnMem& memory, int bank) const;
    /// applyVoice() with the places of its bank looked up before, as for a whole bank of a file.
    void applyVoice(ByteView record, CQvnMem& memory, int bank, int voice, const BankPlaces& places) const;

private:
    struct Block {
        MidiAddress address;
        std::size_t offset;
        std::size_t size;
    };

    int m_blockList;
    std::vector<Block> m_blocks;
    std::size_t m_recordSize = 0;
};

/// Copies as many bytes as both have.
void copyWhatFits(ByteView source, MutableByteView target);
