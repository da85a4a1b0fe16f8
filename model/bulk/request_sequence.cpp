#include "model/bulk/request_sequence.h"

namespace {

/// The number that progress is measured against: every combination of the items' byte ranges.
double CountRequests(const BULKREQ& entry)
{
    double count = 0;
    for (const auto& [range, framed] : entry.items) {
        double combinations = 1;
        for (std::size_t i = 0; i < range.address.size(); ++i)
            combinations *= range.to[i] - range.from[i] + 1;
        count += combinations;
    }
    return count;
}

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
    for (std::size_t i = range.address.size(); i-- > 0;) {
        if (range.from[i] == range.to[i])
            continue;
        for (int value = range.from[i]; value <= std::max(range.from[i], range.to[i]); ++value)
            addresses.emplace_back(range.address)[i] = value;
    }
    return addresses;
}

} // namespace

RequestSequence::RequestSequence(const BULKREQ& entry)
    : m_expected(CountRequests(entry))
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
    return static_cast<int>(std::min(static_cast<double>(m_sent) * 100 / m_expected, 99.0));
}
