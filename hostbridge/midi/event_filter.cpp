/*
 * Queues incoming MIDI on the thread that calls in and hands it to the port pairs on the pusher's
 * thread. PushEvents() walks the host's list and passes each record it takes to accept(), which
 * buffers it and wakes the pusher; deliverBatch() then empties the buffer. The mutex guards the
 * list of pairs and the pusher. Nothing is taken before enable() has supplied the memory service
 * and the pairs.
 */
#include "hostbridge/midi/event_filter.h"

#include "hostbridge/midi/port_pair.h"
#include "platform/memapi/mem_api.h"

#include <algorithm>

namespace {

constexpr std::uint32_t HandledKinds = 0x7;

void deliverTo(TInputOutput& pair, const HOST_MIDI_EVENT& event)
{
    // System exclusive data goes to the pair even if it does not pass channel messages.
    if (event.type == HostEventType::SystemExclusive) {
        if (const std::uint8_t* data = event.attachedData())
            pair.deliver({data, event.length}, true, false);
    } else if (const Bytes message = event.channelMessage();
               !message.empty() && pair.passesChannelMessages()) {
        pair.deliver(message, false, true);
    }
}

} // namespace

CompIVDEventFilter::CompIVDEventFilter(IUnknown* owner)
    : ComObject(owner)
{
}

CompIVDEventFilter::~CompIVDEventFilter()
{
    disable();
}

HRESULT CompIVDEventFilter::PushEvents(IVDEventList* events, const HostBatchInfo* info)
{
    if (!m_memory)
        return E_FAIL;
    if (!events || !info || (info->flags & HostBatchInfo::LiveMidi) == 0 || pairs().empty())
        return S_OK;

    events->LimitTo(static_cast<std::uint32_t>(m_buffer.room()));
    HOST_MIDI_EVENT record;
    std::uint32_t cookie = 0;
    // The call gets the address of info and may change it, so the loop tests it for null again.
    HRESULT filled = events->FirstEvent(&info, &record, &cookie, HostEventType::Any);
    while (filled == S_OK) {
        IncomingEvent event(record);
        // The record is accepted before the cookie is tested, so an event that comes with cookie 0
        // still gets in and then ends the walk.
        if (!info || !accept(std::move(event)) || cookie == 0)
            break;
        filled = events->NextEvent(&info, &record, &cookie, HostEventType::Any);
    }
    return S_OK;
}

HRESULT CompIVDEventFilter::GetFilterCaps(std::uint32_t* inputs, std::uint32_t* outputs, std::uint32_t* kinds)
{
    storeIfWanted(inputs, PortPair::Count);
    storeIfWanted(outputs, PortPair::Count);
    storeIfWanted(kinds, HandledKinds);
    return S_OK;
}

HRESULT CompIVDEventFilter::CheckKind(std::uint32_t kind)
{
    // One shared bit is enough: 0x9 passes because of its lowest bit, 0x8 fails.
    return (kind & HandledKinds) != 0 ? S_OK : E_FAIL;
}

void CompIVDEventFilter::enable(IMemAPI& memory, std::vector<TInputOutput*> pairs)
{
    const std::lock_guard lock(m_mutex);
    m_memory = &memory;
    m_pairs = std::move(pairs);
}

void CompIVDEventFilter::disable()
{
    // Its thread is joined after the mutex is released, since a delivery takes that too.
    std::unique_ptr<EventPusher> pusher;
    const std::lock_guard lock(m_mutex);
    m_pairs.clear();
    m_buffer.clear();
    pusher = std::move(m_pusher);
}

bool CompIVDEventFilter::accept(IncomingEvent event)
{
    const std::lock_guard lock(m_mutex);
    const std::uint32_t port = event.record.port;
    if (std::ranges::any_of(m_pairs, [port](const TInputOutput* pair) { return pair->listensTo(port); })) {
        if (!m_pusher)
            m_pusher = std::make_unique<EventPusher>([this] { deliverBatch(); });
        m_buffer.append(std::move(event));
        m_pusher->wake();
    }
    // Still true for a port that no pair listens to, so one foreign event does not end the walk in
    // PushEvents().
    return !m_pairs.empty();
}

void CompIVDEventFilter::deliverBatch()
{
    const MemoryLock lock(m_memory);
    // A copy, so the mutex is free while the pairs take their messages and the host's thread can
    // go on queueing.
    const std::vector<TInputOutput*> receivers = pairs();
    while (const auto event = m_buffer.take()) {
        for (TInputOutput* pair : receivers) {
            // Asked again here, since a pair's input may have changed after the event was queued.
            if (pair->listensTo(event->record.port))
                deliverTo(*pair, event->record);
        }
    }
}

std::vector<TInputOutput*> CompIVDEventFilter::pairs()
{
    const std::lock_guard lock(m_mutex);
    return m_pairs;
}
