#pragma once

#include "hostbridge/midi/event_buffer.h"
#include "hostbridge/midi/event_pusher.h"
#include "interfaces/host_plugin.h"
#include "platform/com/com_object.h"

class IMemAPI;
class TInputOutput;

/// Takes incoming MIDI on the host's thread, which never waits for the editor, and has the pusher deliver it
/// to the port pairs under the memory lock. Part of the component.
class CompIVDEventFilter final : public ComObject<IVDEventFilter> {
public:
    explicit CompIVDEventFilter(IUnknown* owner);
    ~CompIVDEventFilter() override;

    HRESULT PushEvents(IVDEventList* events, const HostBatchInfo* info) override;
    HRESULT GetFilterCaps(std::uint32_t* inputs, std::uint32_t* outputs, std::uint32_t* kinds) override;
    HRESULT CheckKind(std::uint32_t kind) override;

    /// The service and the pairs must live until disable().
    void enable(IMemAPI& memory, std::vector<TInputOutput*> pairs);
    /// Drops what waits and lets a delivery under way end. Not for a thread that holds the memory lock.
    void disable();

private:
    static constexpr std::size_t Capacity = 1024;

    /// False if the filter is disabled.
    bool accept(IncomingEvent event);
    void deliverBatch();
    std::vector<TInputOutput*> pairs();

    std::atomic<IMemAPI*> m_memory = nullptr;
    VDEventBuffer m_buffer{Capacity};

    std::mutex m_mutex;
    /// Empty while the filter is disabled.
    std::vector<TInputOutput*> m_pairs;
    /// Started by the first event.
    std::unique_ptr<EventPusher> m_pusher;
};
