#include "model/bulk/dump_receiver.h"

#include "model/bulk/dump_checks.h"
#include "model/memory/parameter_memory.h"
#include "model/voices/block_address_lists.h"
#include "model/voices/voice_memory.h"

namespace {

/// The banks from here on stand for the instrument's edit buffers.
constexpr int FirstEditBufferBank = 15;
/// A single message belongs to the voice that came before it, unless that was of this bank.
constexpr int BankWithoutSingleMessages = 1;

} // namespace

DumpReceiver::DumpReceiver(DumpTargets map, const BulkTemplates& templates, std::optional<int> blocksPerVoice)
    : m_map(map)
    , m_templates(templates)
    , m_blocksPerVoice(blocksPerVoice)
{
}

std::optional<BulkError> DumpReceiver::Parse(ByteView message, const MIDI_FRMT& format)
{
    if (!m_awaited)
        return std::nullopt;
    if (!IsChecksumOk(message, format))
        return BulkError::Checksum;
    if (!IsByteCountOk(message, format))
        return BulkError::ByteCount;

    // A request that was sent twice is answered twice, so a voice may pass by while a single message is due.
    const Dump dump = splitDump(message, format);
    const bool singleMessageDue = !m_awaited->framed;
    if (singleMessageDue && isAwaited(dump.address))
        return takeSingleMessage(dump);
    if (const auto voice = MatchHeader(dump.address)) {
        takeHeader(dump.address, *voice);
        return std::nullopt;
    }
    if (const auto voice = MatchFooter(dump.address))
        return takeFooter(*voice);
    return singleMessageDue && !m_frame.open ? takeSingleMessage(dump) : takeBlock(dump);
}

std::optional<DumpReceiver::Voice> DumpReceiver::match(const std::vector<HEADERCTR>& patterns,
                                                       const MidiAddress& address)
{
    for (const auto& [pattern, voiceByte, bank] : patterns) {
        if (pattern.matches(address))
            return Voice{bank, static_cast<std::uint8_t>(address[voiceByte] - pattern.low[voiceByte])};
    }
    return std::nullopt;
}

bool DumpReceiver::isAwaited(const MidiAddress& address) const
{
    const auto& addresses = m_awaited->addresses;
    return std::find(addresses.begin(), addresses.end(), address) != addresses.end();
}

int DumpReceiver::blocksOf(int bank) const
{
    if (m_blocksPerVoice)
        return *m_blocksPerVoice;
    return m_map.blockLists.GetBlockAdrsCount(m_map.voices.GetCategory(bank)->bank.kind);
}

void DumpReceiver::takeHeader(const MidiAddress& address, Voice voice)
{
    m_frame = {};
    m_frame.open = true;
    m_frame.header = address;
    if (isAwaited(address) && voice != m_lastVoice)
        m_frame.accepted = voice;
}

std::optional<BulkError> DumpReceiver::takeFooter(Voice voice)
{
    m_frame.open = false;
    if (m_awaited->framed && !CheckBlockCount(voice.bank))
        return BulkError::BlockNumber;
    if (voice == m_frame.accepted)
        storeVoice(voice);
    return std::nullopt;
}

std::optional<BulkError> DumpReceiver::takeBlock(const Dump& dump)
{
    ++m_frame.blockCount;
    // With one block too many the footer will fail, so there is no need to keep more.
    if (!m_frame.accepted || m_frame.blockCount > blocksOf(m_frame.accepted->bank))
        return std::nullopt;
    if (const auto error = misfit(dump, m_frame.accepted))
        return error;
    m_frame.blocks.push_back({dump.address, toBytes(dump.data)});
    return std::nullopt;
}

std::optional<BulkError> DumpReceiver::takeSingleMessage(const Dump& dump)
{
    const bool intoVoice = m_lastVoice && m_lastVoice->bank != BankWithoutSingleMessages;
    if (const auto error = misfit(dump, intoVoice ? m_lastVoice : std::nullopt))
        return error;
    if (intoVoice)
        m_map.voices.SetVoiceParam(m_lastVoice->bank, m_lastVoice->number, dump.address, dump.data);
    else
        m_map.memory.SetBlockData({m_awaited->midiType, dump.address}, dump.data);
    m_awaited.reset();
    return std::nullopt;
}

/// Against the voice's copy of the block if it has one, otherwise against the parameter memory's. A dump
/// carries its block exactly: a longer one holds bytes that would be dropped, or taken for parameters.
std::optional<BulkError> DumpReceiver::misfit(const Dump& dump, std::optional<Voice> voice) const
{
    const auto lengthError = [&](std::size_t expected) {
        return dump.data.size() == expected ? std::nullopt : std::optional(BulkError::ByteCount);
    };
    if (voice) {
        if (const auto stored = m_map.voices.FindVoiceParam(voice->bank, voice->number, dump.address))
            return lengthError(stored->block.size());
    }

    // As CEditorBlk::SetBlockData() takes it: the whole block from its first instance, or one instance.
    const PRM_ADDRESS address{m_awaited->midiType, dump.address};
    const auto place = m_map.memory.FindBlock(address);
    if (!place)
        return BulkError::BlockNumber;
    const BLK& block = *place->block;
    if (place->normalised == dump.address && dump.data.size() == static_cast<std::size_t>(block.memSize))
        return std::nullopt;
    if (!m_map.memory.FindParam(address))
        return BulkError::BlockNumber;
    return lengthError(static_cast<std::size_t>(std::min(block.lineCount, block.memSize)));
}

void DumpReceiver::storeVoice(Voice voice)
{
    for (const auto& [address, data] : m_frame.blocks) {
        if (!m_map.voices.SetVoiceParam(voice.bank, voice.number, address, data))
            m_map.memory.SetBlockData({m_awaited->midiType, address}, data);
    }
    if (voice.bank >= FirstEditBufferBank)
        m_map.voices.LoadToEditBuffer(voice.bank, voice.number);

    m_lastVoice = voice;
    m_lastHeader = m_frame.header;
    m_frame.accepted.reset();
    m_awaited.reset();
}
