/*
 * Builds the messages of a bulk transmission and sends them one at a time. A TransmissionBuilder
 * collects the messages, transmit() queues them and sends the first, and each further SendStep()
 * sends one more until it returns false. A multiple dump is assembled over several calls instead:
 * SendHeader(), then SendUserVoiceBank() for each entry, then SendFooter(), which starts the
 * transmission. The state, queue and progress are guarded by m_lock, which is released before a
 * message is sent or a signal emitted.
 */
#include "model/bulk/bulk_engine.h"
#include "model/bulk/transmission_builder.h"
#include "model/map/memory_map.h"
#include "model/midi/instrument_addresses.h"
#include "model/templates/element_at.h"

namespace {

TransmissionSources sourcesOf(const CPrmCtrl& map)
{
    return {map.messageContext(), map.memory(), map.voiceMemory(), map.blockAddressLists()};
}

} // namespace

bool CBulk::SendMulti()
{
    TransmissionBuilder builder(sourcesOf(m_map), m_templates);
    builder.addVoice(0, 0);
    return transmit(State::SendingMulti, builder.take());
}

bool CBulk::SendVoice(int category, int voice)
{
    TransmissionBuilder builder(sourcesOf(m_map), m_templates);
    builder.addVoice(category, voice);
    return transmit(State::Sending, builder.take());
}

bool CBulk::SendEditBufferVoice(int kind, int bank, bool useRefMem)
{
    TransmissionBuilder builder(sourcesOf(m_map), m_templates);
    if (GetCurrentItem(kind)) {
        // The lock ends with this block, since transmit() takes it itself. Without an item for the
        // kind, no messages are added.
        const Lock lock(m_lock);
        m_editBuffer.kind = kind;
        builder.addEditBufferVoice(kind, bank, m_editBuffer.voice, useRefMem);
    }
    return transmit(State::Sending, builder.take());
}

bool CBulk::SendImportVoice(ByteView voice, int blockList, int bank)
{
    TransmissionBuilder builder(sourcesOf(m_map), m_templates);
    builder.addImportVoice(voice, blockList, bank);
    return transmit(State::Sending, builder.take());
}

bool CBulk::SendUserVoiceBank(int entry)
{
    TransmissionBuilder builder(sourcesOf(m_map), m_templates);
    const BULKOUT* out = elementAt(m_templates.outList, entry);
    // During assembly the banks just join the queue as a section of their own, and sending is left
    // to SendFooter(). The common header is that of entry 0, whereas an entry sent alone, further
    // below, is framed by its own.
    if (const Lock lock(m_lock); m_assemblingMultiple) {
        if (out)
            builder.addBanks(*out);
        m_queue.append(builder.take());
        m_queue.endSection();
        return out != nullptr;
    }

    if (out) {
        builder.QueueMultiHeader(entry);
        builder.addBanks(*out);
        builder.QueueMultiFooter(entry);
    }
    return transmit(State::Sending, builder.take());
}

bool CBulk::SendHeader()
{
    TransmissionBuilder builder(sourcesOf(m_map), m_templates);
    builder.QueueMultiHeader(0);

    const Lock lock(m_lock);
    m_assemblingMultiple = true;
    m_queue.forgetSections();
    m_queue.append(builder.take());
    return true;
}

bool CBulk::SendFooter()
{
    TransmissionBuilder builder(sourcesOf(m_map), m_templates);
    builder.QueueMultiFooter(0);
    return transmit(State::Sending, builder.take());
}

/// What was still in the queue is sent again from its start, since the instrument takes only whole voices.
bool CBulk::transmit(State state, std::vector<MidiMessage> messages)
{
    Lock lock(m_lock);
    // Sections queued since SendHeader() must survive, as the progress is reported with its
    // section.
    if (!m_assemblingMultiple)
        m_queue.forgetSections();
    enter(state);
    m_queue.append(std::move(messages));
    m_queue.rewind();
    lock.unlock();
    return SendStep();
}

bool CBulk::SendStep()
{
    Lock lock(m_lock);
    if (!isSending()) {
        m_sendProgress = 0;
        lock.unlock();
        emit bulkSendProgressChanged(0, 0);
        return false;
    }

    const auto message = m_queue.next();
    if (!message) {
        endTransmission(std::move(lock));
        return false;
    }
    const auto progress = m_queue.progress();
    if (progress)
        m_sendProgress = progress->percent;
    // Slots that are connected directly run inside the emit and may call GetProgress(), which
    // takes the lock.
    lock.unlock();

    CMidiCtrl(m_map).Send(*message);
    if (progress)
        emit bulkSendProgressChanged(progress->percent, progress->section);
    return true;
}

void CBulk::endTransmission(Lock lock)
{
    // Both values are read before the state changes. The caller hands over its lock, so it can be
    // released here before the signal.
    const bool wasMulti = m_state == State::SendingMulti;
    const int sections = m_queue.sectionCount();
    enter(State::Idle);
    m_sendProgress = 100;
    lock.unlock();

    // The dump has overwritten what silenced the muted parts.
    for (int part = 0; wasMulti && part < PartCount; ++part) {
        m_map.SetPartMute(part, m_map.IsPartMute(part), true);
        m_map.SetPartSolo(part, m_map.IsPartSolo(part), true);
    }
    emit bulkSendProgressChanged(100, sections);
}

int CBulk::GetProgress() const
{
    const Lock lock(m_lock);
    return m_sendProgress;
}
