#include "hostbridge/midi/event_buffer.h"

namespace {

constexpr std::size_t MinCapacity = 16;

} // namespace

VDEventBuffer::VDEventBuffer(std::size_t capacity)
    : m_ring(std::max(capacity, MinCapacity))
{
}

bool VDEventBuffer::append(IncomingEvent event)
{
    const std::lock_guard lock(m_mutex);
    if (m_count == m_ring.size())
        return false;
    m_ring[(m_first + m_count++) % m_ring.size()] = std::move(event);
    return true;
}

std::optional<IncomingEvent> VDEventBuffer::take()
{
    const std::lock_guard lock(m_mutex);
    if (m_count == 0)
        return std::nullopt;
    --m_count;
    return std::move(m_ring[std::exchange(m_first, (m_first + 1) % m_ring.size())]);
}

void VDEventBuffer::clear()
{
    while (take()) {}
}

std::size_t VDEventBuffer::room() const
{
    const std::lock_guard lock(m_mutex);
    return m_ring.size() - m_count;
}
