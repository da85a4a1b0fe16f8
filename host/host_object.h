#pragma once

#include "host/midi/midi_router.h"
#include "interfaces/host_plugin.h"
#include "interfaces/host_preferences.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_point.h"

#include <QObject>

/// The router's slot for the editor's instrument ports.
inline constexpr int InstrumentSlot = PortPair::Instrument - 1;

/// The host as a plug-in sees it: ports, connections, preferences and notifications. Safe from any thread;
/// notifications go out on the GUI thread.
class HostObject final : public ComObject<IVDPortList, IVDPortConnection, IVDEventOutput, IVDPreferences,
                                          IConnectionPointContainer, IConnectionPoint>,
                         private MidiListener {
public:
    explicit HostObject(PortDrivers drivers);
    ~HostObject() override;

    MidiRouter& router() { return m_router; }
    /// Where incoming MIDI goes. Once this returns, the previous filter is no longer being called.
    void setEventFilter(ComPtr<IVDEventFilter> filter);

    HRESULT GetPorts(bool output, HostPortList* list) override;
    HRESULT ConnectPort(PortOperation operation, const GUID* portId, const OLECHAR* nameSuffix,
                        const GUID* classId, IUnknown* plugIn, int slot) override;
    HRESULT PutEvents(const HOST_MIDI_EVENT* events, std::uint32_t count) override;
    HRESULT GetPreference(const GUID& id, void* value, std::uint32_t size) override;
    HRESULT SetPreference(const GUID& id, const void* value, std::uint32_t size) override;
    HRESULT FindConnectionPoint(const GUID& sinkIid, IConnectionPoint** out) override;
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

private:
    /// Kept from one run to the next.
    struct Preferences {
        bool thru = false;
        bool surfaceInRemoteMode = true;
        PortIds surface;

        static Preferences load();
        /// All but thru, which may just be switched off for a transfer.
        void save() const;
    };

    std::size_t messagesArrived(std::span<const IncomingMessage> messages) override;
    void portsChanged() override;
    void notify(const GUID& id);
    Preferences preferences();
    HostSurfaceAssignment surfaceAssignment();
    PortIds portIdsOf(const HostSurfaceAssignment& assignment) const;

    std::mutex m_mutex;
    Preferences m_preferences = Preferences::load();
    std::map<std::uint32_t, ComPtr<IVDNotificationSink>> m_sinks;
    std::uint32_t m_lastCookie = 0;

    std::mutex m_filterMutex;
    ComPtr<IVDEventFilter> m_filter;

    /// Posted notifications end with this.
    const std::unique_ptr<QObject> m_guiContext;
    MidiRouter m_router;
};
