/*
 * Hands out routed messages one at a time, as channel events or as system exclusive data in a copy
 * of its own. The cookie is the index at which NextEvent() goes on, and 0 once the last message
 * has been read.
 */
#include "host/event_batch.h"

#include <algorithm>

void EventBatch::LimitTo(std::uint32_t count)
{
    // The batch can only shrink, and what is cut off no longer counts in offered().
    m_messages = m_messages.first(std::min<std::size_t>(count, m_messages.size()));
}

HRESULT EventBatch::FirstEvent(const HostBatchInfo** info, HOST_MIDI_EVENT* event, std::uint32_t* cookie,
                               std::uint32_t typeMask)
{
    *cookie = 0;
    return NextEvent(info, event, cookie, typeMask);
}

HRESULT EventBatch::NextEvent(const HostBatchInfo**, HOST_MIDI_EVENT* event, std::uint32_t* cookie,
                              std::uint32_t typeMask)
{
    for (std::size_t index = *cookie; index < m_messages.size(); ++index) {
        const auto& [port, bytes] = m_messages[index];
        const auto channelEvent = HOST_MIDI_EVENT::fromChannelMessage(port, bytes);
        if (!((channelEvent ? channelEvent->type : HostEventType::SystemExclusive) & typeMask))
            continue;

        if (channelEvent) {
            *event = *channelEvent;
        } else {
            // The leading byte is dropped: F0 7E 7F 06 01 F7 is handed over as the 5 bytes from 7E
            // on. HostObject::PutEvents() puts F0 back on the way out.
            auto* copy = allocateTaskArray<std::uint8_t>(bytes.size() - 1);
            std::copy(bytes.begin() + 1, bytes.end(), copy);
            *event = HOST_MIDI_EVENT::systemExclusive(port, {copy, bytes.size() - 1});
        }
        *cookie = index + 1 < m_messages.size() ? static_cast<std::uint32_t>(index + 1) : 0;
        return S_OK;
    }
    *cookie = 0;
    return S_FALSE;
}
