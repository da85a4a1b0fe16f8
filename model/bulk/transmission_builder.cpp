/*
 * Translates voices from a memory map into a list of MIDI messages that the caller fetches with
 * take(). A single voice goes through beginSingleVoice(), which queues the edit buffer selection
 * and the header; its blocks follow, then the footer. Banks skip the selection and frame each
 * voice with its own address. Blocks, frames and parameter changes all end in add(), so the order
 * of the calls is the order of the messages.
 */
#include "model/bulk/transmission_builder.h"

#include "model/memory/parameter_memory.h"
#include "model/templates/element_at.h"
#include "model/voices/block_address_lists.h"
#include "model/voices/voice_memory.h"

namespace {

constexpr int NoVoice = -1;

/// Calls `add` with every address in turn, for as long as it succeeds.
template <class Add>
bool addAll(const std::vector<BULKOUTITEM_DATA>& ranges, const Add& add)
{
    for (const BULKOUTITEM_DATA& range : ranges) {
        for (const PRM_ADDRESS& address : range.addresses()) {
            if (!add(address))
                return false;
        }
    }
    return true;
}

} // namespace

TransmissionBuilder::TransmissionBuilder(TransmissionSources map, const BulkTemplates& templates)
    : m_map(map)
    , m_templates(templates)
    , m_midi(map.messages)
{
}

void TransmissionBuilder::addVoice(int category, int voice)
{
    // An empty voice queues nothing at all, not even the selection or the header.
    if (m_map.voices.GetVoiceData(category, voice).empty())
        return;
    const BULKOUTITEM* item =
        beginSingleVoice(m_map.voices.GetCategory(category)->bank.kind, category, voice);
    // Passing true lets the look-up use duplicates, which addBank() turns off.
    const auto addBlock = [&](const PRM_ADDRESS& at) { return addStoredBlock(category, voice, at, true); };
    if (!item || !addAll(item->blocks, addBlock))
        return;
    addFrameOf(*item, item->footer.exact);
    // These follow the footer, outside the frame. The result is ignored: a parameter that cannot
    // be found ends the list, but what is already queued stays.
    addAll(item->parameterChanges,
           [&](const PRM_ADDRESS& at) { return addStoredParam(category, voice, at); });
}

void TransmissionBuilder::addEditBufferVoice(int kind, int bank, int voice, bool useRefMem)
{
    const BULKOUTITEM* item = beginSingleVoice(kind, bank, voice);
    if (item
        && addAll(item->blocks, [&](const PRM_ADDRESS& at) { return addEditBufferBlock(at, useRefMem); }))
        addFrameOf(*item, item->footer.exact);
}

void TransmissionBuilder::addImportVoice(ByteView record, int blockList, int bank)
{
    const QVNMEM_INFO* category = m_map.voices.GetCategory(bank);
    if (!category || record.empty())
        return;
    // There is no stored voice to select, so NoVoice makes the selection messages carry the
    // template's own data.
    const BULKOUTITEM* item = beginSingleVoice(category->bank.kind, bank, NoVoice);
    if (!item || item->header.exact.empty())
        return;

    // The record is consumed from the front, so each offset counts from the end of the block
    // before, not from the start of the record. With 30 bytes, offset 2 and lineCount 10, bytes 2
    // to 11 are sent and 18 bytes remain for the next block. The order of the list therefore has
    // to match the order of the record.
    for (const PRM_ADDRESS& listed : m_map.blockLists.blocks(blockList)) {
        const PRM_ADDRESS address = m_map.voices.MapDuplicateAddress(listed);
        const auto place = m_map.memory.FindParam(address);
        // Checked before either subspan, which must not reach past the end. A record that is too
        // short ends the voice here without a footer.
        if (!place || !fitsInside(place->param->offset, place->block->lineCount, record.size()))
            return;
        record = record.subspan(place->param->offset);
        add(m_midi.BuildBulk(place->block->midiType, address.address, record.first(place->block->lineCount)));
        record = record.subspan(place->block->lineCount);
    }
    addFrameOf(*item, item->footer.exact);
}

void TransmissionBuilder::addBanks(const BULKOUT& entry)
{
    // The entry's numbers index itemList directly, so they have to lie inside it.
    for (const int index : entry.items)
        addBank(m_templates.itemList[index]);
}

void TransmissionBuilder::QueueMultiHeader(int entry)
{
    if (const BULKOUT* out = elementAt(m_templates.outList, entry); out && out->multiHeader)
        QueueControlMessage(out->multiHeader->exact);
}

void TransmissionBuilder::QueueMultiFooter(int entry)
{
    if (const BULKOUT* out = elementAt(m_templates.outList, entry); out && out->multiFooter)
        QueueControlMessage(out->multiFooter->exact);
}

/// Prepares the instrument's edit buffer and opens the voice. Null if the template has no such kind.
const BULKOUTITEM* TransmissionBuilder::beginSingleVoice(int kind, int bank, int voice)
{
    const BULKOUTITEM* item = elementAt(m_templates.currentList, kind);
    if (!item)
        return nullptr;
    // The mode only decides which number looks up the selection: the kind or the bank. In any
    // other mode nothing is selected. The selection has to come before the header, because the
    // blocks that follow are meant for the buffer it prepares.
    if (m_templates.selectionMode == BulkTemplates::SelectionMode::ByKind)
        QueueEditBufferSelect(kind, voice);
    else if (m_templates.selectionMode == BulkTemplates::SelectionMode::ByBank)
        QueueEditBufferSelect(bank, voice);
    addFrameOf(*item, item->header.exact);
    return item;
}

void TransmissionBuilder::QueueEditBufferSelect(int entry, int value)
{
    const EDITBUFFSEL* selection = elementAt(m_templates.editBufferSelections, entry);
    if (!selection)
        return;
    const Bytes program = IntToBigEndian(value, 1);
    for (const auto& [target, data, assignRule] : selection->messages) {
        const MIDI_FRMT* format = m_map.messages.formats().GetFormat(
            m_map.messages.formats().GetMidiType(target.midiType).parameterFormat);
        // Only a message of the two-byte channel kind takes the voice number in place of the
        // template's data: for voice 5 its data become the single byte 5. The other messages of
        // the selection go out as the template has them, and so do all of them for NoVoice.
        const bool selectsVoice =
            value != NoVoice && format && format->midi_type == MessageKind::TwoByteChannel;
        addParamChange(target.midiType, target.address, selectsVoice ? program : data, assignRule);
    }
}

void TransmissionBuilder::addBank(const BULKOUTITEM& item)
{
    const MidiAddress& low = item.header.low;
    const MidiAddress& high = item.header.high;
    MidiAddress header = item.header.exact;
    MidiAddress footer = item.footer.exact;
    int voice = 0;
    // Walks from the last byte to the first and gives every value of a varying byte one voice,
    // with `voice` counting on from 0 across bytes. Low {8,0,0} and high {8,0,3} give voices 0 to
    // 3, whose header and footer end in 0 to 3.
    for (std::size_t i = header.size(); i-- > 0;) {
        // When low equals high no byte varies, and without this exception the bank would send
        // nothing. The last byte then runs through its single value, for voice 0.
        const bool isTheOnlyVoice = low == high && i + 1 == header.size();
        if (low[i] == high[i] && !isTheOnlyVoice)
            continue;
        for (int value = low[i]; value <= high[i]; ++value, ++voice) {
            header[i] = footer[i] = value;
            addFrameOf(item, header);
            for (const BULKOUTITEM_DATA& range : item.blocks) {
                // The result is ignored on purpose of the loop: a missing block does not stop the
                // blocks after it or the footer.
                for (const PRM_ADDRESS& address : range.addresses())
                    addStoredBlock(item.LibCateNo, voice, address, false);
            }
            addFrameOf(item, footer);
        }
    }
}

bool TransmissionBuilder::addStoredBlock(int category, int voice, const PRM_ADDRESS& address,
                                         bool useDuplicates)
{
    const auto place = m_map.memory.FindParam(address);
    const auto stored = m_map.voices.FindVoiceParamEx(category, voice, address.address, useDuplicates);
    // Both are needed: the map's block gives the message type, the voice gives the bytes.
    if (!place || !stored)
        return false;
    add(m_midi.BuildBulk(place->block->sendMidiType, address.address, stored->block));
    return true;
}

bool TransmissionBuilder::addStoredParam(int category, int voice, const PRM_ADDRESS& address)
{
    const auto place = m_map.memory.FindParam(address);
    const auto stored = m_map.voices.FindVoiceParamEx(category, voice, address.address, true);
    if (!place || !stored)
        return false;
    addParamChange(place->block->sendMidiType, address.address, stored->param, CMidiCtrl::NoAssignRule);
    return true;
}

bool TransmissionBuilder::addEditBufferBlock(const PRM_ADDRESS& address, bool useRefMem)
{
    const auto place = m_map.memory.FindParam(address);
    if (!place)
        return false;
    const BLK& block = *place->block;
    const ByteView memory = useRefMem ? block.refMem : block.currentMem;
    // The range is checked against the memory chosen above, current or reference, since subspan
    // does not check it.
    if (!fitsInside(place->position(), block.lineCount, memory.size()))
        return false;
    add(m_midi.BuildBulk(block.sendMidiType, address.address,
                         memory.subspan(place->position(), block.lineCount)));
    return true;
}

void TransmissionBuilder::addFrameOf(const BULKOUTITEM& item, const MidiAddress& address)
{
    if (item.BulkControlSend)
        QueueControlMessage(address);
}

void TransmissionBuilder::QueueControlMessage(const MidiAddress& address)
{
    // An empty address means that the template has no such frame message. The message itself
    // carries an address and no data.
    if (!address.empty())
        add(m_midi.BuildBulk(ParameterMidiType, address, {}));
}

void TransmissionBuilder::addParamChange(int midiType, const MidiAddress& address, ByteView data, int rule)
{
    // Collecting has to be on before SendParam(), so that the message is kept for TakeCollected()
    // and joins the queue in its place.
    m_midi.StartCollect();
    m_midi.SendParam(midiType, address, data, rule);
    add(m_midi.TakeCollected());
}

void TransmissionBuilder::add(Bytes message)
{
    // Drops a message that could not be built, so the queue holds no empty entries.
    if (!message.empty())
        m_messages.push_back(std::move(message));
}
