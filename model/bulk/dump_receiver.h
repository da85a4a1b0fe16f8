#pragma once

#include "model/bulk/bulk_types.h"
#include "model/bulk/request_sequence.h"

class CBlkAdrs;
class CEditorBlk;
class CQvnMem;
struct Dump;
struct MIDI_FRMT;

/// What a DumpReceiver stores into: a map's parameter memory and voices, and the block address lists that say
/// how many blocks a voice has. The map outlives the receiver.
struct DumpTargets {
    CEditorBlk& memory;
    CQvnMem& voices;
    const CBlkAdrs& blockLists;
};

/// Takes in the answers to the requests of one transfer and stores them in the map. The blocks of a voice
/// are held back until its footer is accepted, so a voice is stored whole or not at all.
class DumpReceiver {
public:
    /// Without `blocksPerVoice`, the block address list of each voice's kind tells.
    DumpReceiver(DumpTargets map, const BulkTemplates& templates, std::optional<int> blocksPerVoice);

    void await(const BulkRequest& request) { m_awaited = request; }
    bool isWaiting() const { return m_awaited.has_value(); }
    /// The address of the header of the last voice that was stored.
    const MidiAddress& lastHeader() const { return m_lastHeader; }

    /// Nothing of a message with an error is stored.
    std::optional<BulkError> Parse(ByteView message, const MIDI_FRMT& format);
    /// Forgets a voice that has begun.
    void dropVoice() { m_frame = {}; }

private:
    struct Voice {
        int bank = 0;
        int number = 0;

        bool operator==(const Voice&) const = default;
    };

    struct Block {
        MidiAddress address;
        Bytes data;
    };

    /// What has come since the last header.
    struct Frame {
        bool open = false;
        MidiAddress header;
        std::optional<Voice> accepted; ///< nothing for a voice that was not asked for
        int blockCount = 0;
        std::vector<Block> blocks;
    };

    static std::optional<Voice> match(const std::vector<HEADERCTR>& patterns, const MidiAddress& address);
    std::optional<Voice> MatchHeader(const MidiAddress& address) const
    {
        return match(m_templates.headers, address);
    }
    std::optional<Voice> MatchFooter(const MidiAddress& address) const
    {
        return match(m_templates.footers, address);
    }
    bool isAwaited(const MidiAddress& address) const;
    int blocksOf(int bank) const;
    bool CheckBlockCount(int bank) const { return m_frame.blockCount == blocksOf(bank); }

    void takeHeader(const MidiAddress& address, Voice voice);
    std::optional<BulkError> takeFooter(Voice voice);
    std::optional<BulkError> takeBlock(const Dump& dump);
    std::optional<BulkError> takeSingleMessage(const Dump& dump);
    /// Why the dump cannot be stored as the block that its address names, if it cannot.
    std::optional<BulkError> misfit(const Dump& dump, std::optional<Voice> voice) const;
    void storeVoice(Voice voice);

    DumpTargets m_map;
    const BulkTemplates& m_templates;
    std::optional<int> m_blocksPerVoice;
    std::optional<BulkRequest> m_awaited;
    Frame m_frame;
    std::optional<Voice> m_lastVoice;
    MidiAddress m_lastHeader;
};
