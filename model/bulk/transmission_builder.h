#pragma once

#include "model/bulk/bulk_templates.h"
#include "model/midi/message_builder.h"

class CBlkAdrs;
class CEditorBlk;
class CQvnMem;

/// What a transmission is built from: a map's messages, parameter memory, voices and block address lists. The
/// map outlives the builder.
struct TransmissionSources {
    const MessageContext& messages;
    const CEditorBlk& memory;
    const CQvnMem& voices;
    const CBlkAdrs& blockLists;
};

/// Builds the messages of one transmission from a memory map's voices. Made on the stack; sends nothing.
///
/// A single voice ends, without its footer, at the first block that cannot be found. In a bank only that
/// block is left out.
class TransmissionBuilder {
public:
    TransmissionBuilder(TransmissionSources map, const BulkTemplates& templates);

    void addVoice(int category, int voice);
    /// `voice` is the stored voice that the edit buffer came from, or -1.
    void addEditBufferVoice(int kind, int bank, int voice, bool useRefMem);
    void addImportVoice(ByteView record, int blockList, int bank);
    void addBanks(const BULKOUT& entry);
    /// The frame around the voices of an entry of the out list, if the template gives it one.
    void QueueMultiHeader(int entry);
    void QueueMultiFooter(int entry);

    std::vector<Bytes> take() { return std::move(m_messages); }

private:
    const BULKOUTITEM* beginSingleVoice(int kind, int bank, int voice);
    void QueueEditBufferSelect(int entry, int value);
    void addBank(const BULKOUTITEM& item);
    bool addStoredBlock(int category, int voice, const PRM_ADDRESS& address, bool useDuplicates);
    bool addStoredParam(int category, int voice, const PRM_ADDRESS& address);
    bool addEditBufferBlock(const PRM_ADDRESS& address, bool useRefMem);
    void addFrameOf(const BULKOUTITEM& item, const MidiAddress& address);
    void QueueControlMessage(const MidiAddress& address);
    void addParamChange(int midiType, const MidiAddress& address, ByteView data, int rule);
    void add(Bytes message);

    TransmissionSources m_map;
    const BulkTemplates& m_templates;
    CMidiCtrl m_midi;
    std::vector<Bytes> m_messages;
};
