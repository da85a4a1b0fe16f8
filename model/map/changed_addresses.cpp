#include "model/map/changed_addresses.h"

// Keys order the addresses by high, low and middle byte: one parameter of all parts, then the next.

bool ChangedAddresses::mark(MidiAddress address)
{
    const std::lock_guard lock(m_mutex);
    return m_waiting.insert(address.high() << 16 | address.low() << 8 | address.mid()).second;
}

std::optional<MidiAddress> ChangedAddresses::take()
{
    const std::lock_guard lock(m_mutex);
    if (m_waiting.empty())
        return std::nullopt;

    auto next = m_waiting.lower_bound(m_cursor);
    if (next == m_waiting.end())
        next = m_waiting.begin();
    const int key = *next;
    m_waiting.erase(next);
    m_cursor = key + 1;
    return MidiAddress{key >> 16, key, key >> 8};
}
