#pragma once

#include "platform/system/bytes.h"

class MemoryMaps;

/// All that a musician could lose: the stored voices, both edit buffers, the mutes and the solos.
class MemorySnapshot {
public:
    explicit MemorySnapshot(const MemoryMaps& maps) { take(maps); }

    /// Much cheaper than a new snapshot.
    void take(const MemoryMaps& maps);
    bool matches(const MemoryMaps& maps) const;
    void restore(const MemoryMaps& maps) const;

private:
    Bytes m_bytes;
    std::vector<bool> m_switches;
};

/// Changes the user voices, the multi and a mute, so that it shows if any of them is loaded by mistake.
void scramble(const MemoryMaps& maps);
