#pragma once

#include "model/midi/address.h"

#include <mutex>
#include <optional>
#include <set>

/// The three-byte addresses that changed since observers last looked. Safe from any thread.
class ChangedAddresses {
public:
    /// True if the address was not already waiting.
    bool mark(MidiAddress address);
    /// Cycles through the addresses, so that a busy one cannot starve the rest.
    std::optional<MidiAddress> take();

private:
    std::mutex m_mutex;
    std::set<int> m_waiting;
    int m_cursor = 0;
};
