#pragma once

#include "interfaces/host_midi.h"

#include <mutex>

/// An incoming record together with the data attached to it.
struct IncomingEvent {
    IncomingEvent() = default;
    /// Takes over the attached data.
    explicit IncomingEvent(const HOST_MIDI_EVENT& taken)
        : record(taken)
        , attached(taken.attachedData())
    {
    }

    HOST_MIDI_EVENT record{.type = HostEventType::Empty};
    TaskMemory<std::uint8_t> attached;
};

/// The ring of events that wait to be delivered. Safe from any thread.
class VDEventBuffer {
public:
    explicit VDEventBuffer(std::size_t capacity);

    /// False if the ring is full; the event is then dropped.
    bool append(IncomingEvent event);
    std::optional<IncomingEvent> take();
    void clear();
    /// How many more events fit.
    std::size_t room() const;

private:
    mutable std::mutex m_mutex;
    std::vector<IncomingEvent> m_ring;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};
