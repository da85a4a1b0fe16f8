#pragma once

#include "model/bulk/bulk_templates.h"

/// What the instrument is asked for at one time. One answer settles it.
struct BulkRequest {
    int midiType = ParameterMidiType;
    /// Several where it is not known at which of them the instrument has something.
    std::vector<MidiAddress> addresses;
    bool framed = true;
    bool partOfRange = false;
};

/// The requests of one transfer, in order, and how far it has come.
class RequestSequence {
public:
    RequestSequence() = default;
    /// `expected` is what percent() measures against.
    RequestSequence(const BULKREQ& entry, int expected);
    explicit RequestSequence(BulkRequest only);

    bool atEnd() const { return m_sent == m_requests.size(); }
    const BulkRequest& next() { return m_requests.at(m_sent++); }
    /// The share of the requests handed out, below 100. Nothing once the last item has been left behind.
    std::optional<int> percent() const;

private:
    std::vector<BulkRequest> m_requests;
    std::size_t m_sent = 0;
    int m_expected = 0;
};
