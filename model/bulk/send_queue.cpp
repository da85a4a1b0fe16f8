/*
 * Keeps finished messages and hands them out in order, while progress is worked out from m_sent
 * alone, so rewind() needs no other reset.
 */
#include "model/bulk/send_queue.h"

#include <algorithm>

void SendQueue::append(std::vector<Bytes> messages)
{
    std::move(messages.begin(), messages.end(), std::back_inserter(m_messages));
}

std::optional<Bytes> SendQueue::next()
{
    if (m_sent == m_messages.size())
        return std::nullopt;
    return m_messages[m_sent++];
}

std::optional<SendQueue::Progress> SendQueue::progress() const
{
    if (m_sent == m_messages.size())
        return std::nullopt;
    if (m_sectionEnds.empty())
        return Progress{static_cast<int>(m_sent * 100 / m_messages.size()), 0};

    // The first end beyond m_sent, so the divisor below is never zero. With ends {4, 10} and 7
    // sent, section 1 is at 3 * 100 / 6 = 50 percent.
    const auto end = std::upper_bound(m_sectionEnds.begin(), m_sectionEnds.end(), m_sent);
    if (end == m_sectionEnds.end())
        return std::nullopt;
    const std::size_t start = end == m_sectionEnds.begin() ? 0 : *std::prev(end);
    return Progress{static_cast<int>((m_sent - start) * 100 / (*end - start)),
                    static_cast<int>(end - m_sectionEnds.begin())};
}
