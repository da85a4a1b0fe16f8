/*
 * Turns a bulk request entry into a flat list of requests, each asking for one address, and
 * measures how far that list has been handed out. The constructor fills the list in entry order,
 * next() moves m_sent on, and percent() compares m_sent with the expected count.
 */
#include "model/bulk/request_sequence.h"

namespace {

/// Unlike a transmission, a request varies one byte at a time and leaves the others as they are.
std::vector<MidiAddress> requestedAddresses(const BULKOUTITEM_DATA& range)
{
    if (range.from == range.to) {
        MidiAddress address = range.address;
        for (std::size_t i = 0; i < address.size(); ++i)
            address[i] |= range.from[i];
        return {address};
    }

    std::vector<MidiAddress> addresses;
    // Bytes vary one after the other, not in combination: from {0,0,0} to {0,1,2} gives three
    // addresses for the last byte and then two for the middle one, five in all, not six.
    for (std::size_t i = range.address.size(); i-- > 0;) {
        if (range.from[i] == range.to[i])
            continue;
        for (int value = range.from[i]; value <= std::max(range.from[i], range.to[i]); ++value)
            addresses.emplace_back(range.address)[i] = value;
    }
    return addresses;
}

} // namespace

RequestSequence::RequestSequence(const BULKREQ& entry, int expected)
    : m_expected(expected)
{
    for (const auto& [range, framed] : entry.items) {
        for (const MidiAddress& address : requestedAddresses(range))
            m_requests.push_back({range.midiType, {address}, framed, range.from != range.to});
    }
}

RequestSequence::RequestSequence(BulkRequest only)
    : m_requests{std::move(only)}
    , m_expected(1)
{
}

std::optional<int> RequestSequence::percent() const
{
    if (m_expected <= 0 || m_requests.empty())
        return std::nullopt;
    if (atEnd() && !m_requests.back().partOfRange)
        return std::nullopt;
    // The cap matters because the expected count may be smaller than the number of requests.
    return static_cast<int>(std::min<std::size_t>(m_sent * 100 / m_expected, 99));
}
