/*
 * Answers a plug-in's calls for ports, connections, output and preferences with the help of the
 * MIDI router, and brings incoming messages and port changes back to it. Messages go to the event
 * filter on the thread that delivers them, while notifications are posted to the GUI thread.
 * m_filterMutex is held for the whole of a PushEvents() call. m_mutex guards the preferences and
 * sinks, and is not held while the router or a sink is called.
 */
#include "host/host_object.h"

#include "host/event_batch.h"
#include "platform/appserver/gui_thread.h"

#include <QSettings>

#include <algorithm>

namespace {

class HostSettings : public QSettings {
public:
    HostSettings()
        : QSettings(UserScope, "Halvex", "varuk-host")
    {
    }
};

/// The caller's buffer as a record, if it is meant to be one of that kind.
template <class Record, class Buffer>
auto* asRecord(const GUID& id, Buffer* value, std::uint32_t size)
{
    using Target = std::conditional_t<std::is_const_v<Buffer>, const Record, Record>;
    // Id and exact size must both match, so the record does not reach beyond the caller's buffer.
    // A null buffer gives null as well, and the request ends in E_INVALIDARG.
    return id == Record::Id && size == sizeof(Record) ? static_cast<Target*>(value) : nullptr;
}

template <class Key>
MidiPort findPort(const std::vector<MidiPort>& ports, Key MidiPort::*field, const Key& key)
{
    const auto port = std::ranges::find(ports, key, field);
    // No match gives a default MidiPort, so callers look at its fields and not at a pointer.
    return port == ports.end() ? MidiPort() : *port;
}

} // namespace

HostObject::Preferences HostObject::Preferences::load()
{
    const HostSettings settings;
    return {settings.value("MidiThru", false).toBool(),
            settings.value("SurfaceRemoteMode", true).toBool(),
            {QUuid(settings.value("SurfaceInput").toString()),
             QUuid(settings.value("SurfaceOutput").toString())}};
}

void HostObject::Preferences::save() const
{
    HostSettings settings;
    settings.setValue("SurfaceRemoteMode", surfaceInRemoteMode);
    settings.setValue("SurfaceInput", surface.input.toString());
    settings.setValue("SurfaceOutput", surface.output.toString());
}

HostObject::HostObject(PortDrivers drivers)
    : m_guiContext(std::make_unique<QObject>())
    , m_router(std::move(drivers), *this)
{
    m_router.setThru(InstrumentSlot, m_preferences.thru);
}

HostObject::~HostObject()
{
    // Stopped while the mutexes, sinks and filter that its callbacks use still exist.
    m_router.stop();
}

void HostObject::setEventFilter(ComPtr<IVDEventFilter> filter)
{
    const std::lock_guard lock(m_filterMutex);
    // The old filter ends up in the parameter, which outlives the lock, so its release does not
    // run under the mutex.
    std::swap(m_filter, filter);
}

HRESULT HostObject::GetPorts(bool output, HostPortList* list)
{
    if (!list)
        return E_POINTER;
    const std::vector<MidiPort> ports = m_router.ports(output);
    *list = {0, allocateTaskArray<HostPortEntry>(ports.size())};
    // The count grows with each entry written.
    for (const MidiPort& port : ports)
        list->entries[list->count++] = {port.number, port.id, CreateOLEString(port.name)};
    return S_OK;
}

HRESULT HostObject::ConnectPort(PortOperation operation, const GUID* portId, const OLECHAR*, const GUID*,
                                IUnknown*, int slot)
{
    if (!portId)
        return E_POINTER;
    // Every operation other than Disconnect is taken as a request to connect.
    if (operation != PortOperation::Disconnect)
        return m_router.connect(slot, *portId) ? S_OK : E_FAIL;
    m_router.disconnect(slot, *portId);
    return S_OK;
}

HRESULT HostObject::PutEvents(const HOST_MIDI_EVENT* events, std::uint32_t count)
{
    for (const HOST_MIDI_EVENT& event : std::span(events, count)) {
        Bytes message = event.channelMessage();
        if (event.type == HostEventType::SystemExclusive) {
            // This relies on channelMessage() being empty for system exclusive, since only then
            // does the fill value put F0 in front. An event with 5 bytes of data becomes a message
            // of 6.
            message.resize(event.length + 1, 0xF0);
            std::copy_n(event.attachedData(), event.length, message.begin() + 1);
        }
        // The first event that gives no message or cannot be sent ends the call; those before it
        // have already gone out.
        if (message.empty() || !m_router.send(event.port, std::move(message)))
            return E_FAIL;
    }
    return S_OK;
}

HRESULT HostObject::GetPreference(const GUID& id, void* value, std::uint32_t size)
{
    if (auto* thru = asRecord<HostMidiThru>(id, value, size))
        *thru = {.enabled = preferences().thru};
    else if (auto* mode = asRecord<HostSurfaceMode>(id, value, size))
        *mode = {preferences().surfaceInRemoteMode ? HostSurfaceMode::On : 0};
    else if (auto* assignment = asRecord<HostSurfaceAssignment>(id, value, size))
        *assignment = surfaceAssignment();
    else
        return E_INVALIDARG;
    return S_OK;
}

HRESULT HostObject::SetPreference(const GUID& id, const void* value, std::uint32_t size)
{
    // Thru is switched for the length of a transfer only, so that change is not worth keeping.
    if (const auto* thru = asRecord<HostMidiThru>(id, value, size)) {
        m_router.setThru(InstrumentSlot, thru->enabled);
        const std::lock_guard lock(m_mutex);
        m_preferences.thru = thru->enabled;
        return S_OK;
    }

    if (const auto* mode = asRecord<HostSurfaceMode>(id, value, size)) {
        const std::lock_guard lock(m_mutex);
        // Any value but On switches the remote mode off.
        m_preferences.surfaceInRemoteMode = mode->mode == HostSurfaceMode::On;
    } else if (const auto* assignment = asRecord<HostSurfaceAssignment>(id, value, size)) {
        // The caller names ports by number, but their ids are kept, and surfaceAssignment() turns
        // these back into current numbers. The lookup asks the router, so it comes before the
        // lock.
        const PortIds ports = portIdsOf(*assignment);
        const std::lock_guard lock(m_mutex);
        m_preferences.surface = ports;
    } else {
        return E_INVALIDARG;
    }
    // preferences() takes m_mutex itself, and a std::mutex cannot be locked twice by one thread,
    // so the locks of the branches above must have ended here.
    preferences().save();
    notify(HostNotification::SurfacePortsChanged);
    return S_OK;
}

HostObject::Preferences HostObject::preferences()
{
    const std::lock_guard lock(m_mutex);
    return m_preferences;
}

HostSurfaceAssignment HostObject::surfaceAssignment()
{
    const PortIds ids = preferences().surface;
    const std::uint32_t input = findPort(m_router.ports(false), &MidiPort::id, ids.input).number;
    const std::uint32_t output = findPort(m_router.ports(true), &MidiPort::id, ids.output).number;
    // A surface needs both directions: input 3 with an output that is not present counts as no
    // assignment.
    if (input == 0 || output == 0)
        return {};
    auto* ports = allocateTaskArray<HostSurfaceAssignment::Ports>(1);
    ports->input = input;
    ports->output = output;
    return {HostSurfaceAssignment::Assigned, 1, ports};
}

PortIds HostObject::portIdsOf(const HostSurfaceAssignment& assignment) const
{
    // Any other mode, or a missing array, gives empty ids, with which SetPreference() clears the
    // surface.
    if (assignment.mode != HostSurfaceAssignment::Assigned || !assignment.ports)
        return {};
    return {findPort(m_router.ports(false), &MidiPort::number, assignment.ports->input).id,
            findPort(m_router.ports(true), &MidiPort::number, assignment.ports->output).id};
}

HRESULT HostObject::FindConnectionPoint(const GUID& sinkIid, IConnectionPoint** out)
{
    storeIfWanted(out, nullptr);
    if (sinkIid != IVDNotificationSink::Iid)
        return E_NOINTERFACE;
    // The object is its own connection point, so the caller goes on to Advise() and Unadvise()
    // below.
    return QueryInterface(IConnectionPoint::Iid, reinterpret_cast<void**>(out));
}

HRESULT HostObject::Advise(IUnknown* sink, std::uint32_t* cookie)
{
    auto notified = queryInterface<IVDNotificationSink>(sink);
    if (!notified || !cookie)
        return E_INVALIDARG;
    // Cookies count up from 1, and the number of a sink that has left is not given to the next
    // one.
    const std::lock_guard lock(m_mutex);
    *cookie = ++m_lastCookie;
    m_sinks.emplace(*cookie, std::move(notified));
    return S_OK;
}

HRESULT HostObject::Unadvise(std::uint32_t cookie)
{
    std::unique_lock lock(m_mutex);
    // The extracted node keeps the sink until the function returns, so a release that calls back
    // into this object does not meet a locked mutex.
    const auto sink = m_sinks.extract(cookie);
    lock.unlock();
    return sink ? S_OK : E_INVALIDARG;
}

std::size_t HostObject::messagesArrived(std::span<const IncomingMessage> messages)
{
    EventBatch batch(messages);
    const HostBatchInfo info{.flags = HostBatchInfo::LiveMidi};
    // Held during the call, so that setEventFilter() cannot return while the old filter is at
    // work. The filter must therefore not call setEventFilter() from PushEvents().
    const std::lock_guard lock(m_filterMutex);
    if (m_filter)
        m_filter->PushEvents(&batch, &info);
    // Without a filter, the whole batch counts as offered.
    return batch.offered();
}

void HostObject::portsChanged()
{
    notify(HostNotification::PortsChanged);
    // The surface is reported by port number, which is looked up in the current ports, so a change
    // of ports can change it too.
    if (!preferences().surface.input.isNull())
        notify(HostNotification::SurfacePortsChanged);
}

void HostObject::notify(const GUID& id)
{
    postToGuiThread(m_guiContext.get(), [this, id] {
        std::unique_lock lock(m_mutex);
        // Sinks are called from a copy, so one may call Advise() or Unadvise() from its Notify().
        // A sink removed meanwhile is still called in this round.
        const auto sinks = m_sinks;
        lock.unlock();
        for (const auto& sink : sinks)
            sink.second->Notify(&id);
    });
}
