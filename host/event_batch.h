#pragma once

#include "host/midi/midi_router.h"
#include "interfaces/host_midi.h"
#include "platform/com/com_object.h"

/// Incoming messages in the form in which a plug-in reads them. Lives on the stack for one PushEvents.
class EventBatch final : public ComObject<IVDEventList> {
public:
    explicit EventBatch(std::span<const IncomingMessage> messages)
        : m_messages(messages)
    {
    }

    /// All but those that the reader said it had no room for.
    std::size_t offered() const { return m_messages.size(); }

    void LimitTo(std::uint32_t count) override;
    HRESULT FirstEvent(const HostBatchInfo** info, HOST_MIDI_EVENT* event, std::uint32_t* cookie,
                       std::uint32_t typeMask) override;
    HRESULT NextEvent(const HostBatchInfo** info, HOST_MIDI_EVENT* event, std::uint32_t* cookie,
                      std::uint32_t typeMask) override;

private:
    std::span<const IncomingMessage> m_messages;
};
