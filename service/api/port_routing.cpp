/*
 * Keeps the pointers to the instrument's and the control surface's port pairs, chooses the ports
 * they connect to, and passes messages through them. A pair is first attached, which gives it to
 * the memory as an output; after that the preferences or the host's assignment decide on the
 * ports. The methods call one another with the interface mutex held, which works because it is
 * recursive. A message from the surface is handled under that mutex, while the alerts that follow
 * run after it has been given back.
 */
#include "service/api/port_routing.h"

#include "interfaces/settings.h"
#include "model/map/memory_map.h"
#include "service/api/memory_service.h"
#include "service/qt_side/qt_side_object.h"

namespace {

// Looks a port up by whichever member is passed in: the preferences know ports by id, the host's
// assignment by number. If several match, the first one wins.
template <class Key>
std::optional<MidiPort> findPort(const TMIDIProxyInOut& ports, int direction, Key MidiPort::*field,
                                 const Key& key)
{
    const auto list = TMIDITransport::MIDIPorts(dynamic_cast<const IMIDIPortAccessor*>(&ports),
                                                direction == PortDirection::Output);
    const auto found = std::ranges::find(list, key, field);
    return found == list.end() ? std::nullopt : std::optional(*found);
}

QUuid preferredPort(IPrefsQuery& prefs, const PortKeys& keys)
{
    // Empty or unreadable text yields a null id, which fillEmptyPreferences() takes for a
    // preference not yet set.
    return QUuid(prefs.PQ_value(keys.idPreference).toString());
}

void fillEmptyPreferences(IPrefsQuery& prefs)
{
    const EditorSettings settings;
    for (const auto& pair : PortKeyTable) {
        for (const PortKeys& keys : pair) {
            if (preferredPort(prefs, keys).isNull())
                prefs.PQ_setValue(keys.idPreference,
                                  QUuid(settings.value(keys.idSetting).toString()).toString());
        }
    }
    const auto fillNumber = [&](int preference, const char* setting) {
        // Zero counts as empty. A stored interval of 20 stays, while a stored 0 is replaced by the
        // setting.
        if (prefs.PQ_value(preference).toInt() == 0)
            prefs.PQ_setValue(preference, settings.value(setting).toInt());
    };
    fillNumber(PrefKey::DeviceNumber, SettingKey::DeviceNumber);
    fillNumber(PrefKey::BulkInterval, SettingKey::BulkInterval);
}

} // namespace

TMIDIProxyInOut* PortRouting::pair(int index) const
{
    const std::lock_guard lock(m_service.interfaceMutex());
    return index >= 0 && index < PortPair::Count ? m_pairs[index] : nullptr;
}

void PortRouting::attach(int index, TMIDIProxyInOut* ports)
{
    const auto memory = m_service.memory();
    // True if no pair was attached until now. The index must be in range, which the callers see
    // to.
    const bool first = !std::exchange(m_pairs[index], ports);

    if (index == PortPair::Instrument) {
        // Also runs for null, so the memory lets go of the old pair.
        memory->setMidiOut(ports, MidiSlot::Instrument);
        m_service.publishPresetState();
        if (IPrefsQuery* prefs = m_service.MAPI_prefs())
            memory->setDeviceNumber(prefs->PQ_value(PrefKey::DeviceNumber).toInt());
        return;
    }

    if (ports)
        ports->setPassesChannelMessages(true);
    else
        memory->putOutRemoteLight(); // The last moment at which the surface can hear of it.
    memory->setMidiOut(ports, MidiSlot::ControlSurface);
    // Swapping one surface pair for another does not reroute; the ports are then chosen by
    // readSettings() or by the host's next notice.
    if (first)
        rerouteRemotePorts();
}

bool PortRouting::isInstrumentConnected(int direction) const
{
    const std::lock_guard lock(m_service.interfaceMutex());
    const TMIDIProxyInOut* ports = m_pairs[PortPair::Instrument];
    const QUuid id = ports ? ports->portId(direction) : QUuid();
    // Without a pair the id is null, so the test stops before the pointer is followed. An id alone
    // is not enough: the port must still be in the host's list.
    return !id.isNull() && findPort(*ports, direction, &MidiPort::id, id);
}

void PortRouting::readSettings()
{
    // Held to the end, because connectAsPreferred() uses the pairs without a lock of its own.
    const auto memory = m_service.memory();
    IPrefsQuery* prefs = m_service.MAPI_prefs();
    if (!prefs)
        return;
    // Has to come first, since connecting reads the ids from the preferences.
    fillEmptyPreferences(*prefs);
    for (int index = 0; index < PortPair::Count; ++index)
        connectAsPreferred(index, *prefs);
    memory->setDeviceNumber(prefs->PQ_value(PrefKey::DeviceNumber).toInt());
}

void PortRouting::connectAsPreferred(int index, IPrefsQuery& prefs)
{
    TMIDIProxyInOut* ports = m_pairs[index];
    if (!ports)
        return;
    const auto choose = [&](int direction) {
        const PortKeys& keys = PortKeyTable[index][direction];
        const QUuid id = preferredPort(prefs, keys);
        // If the port is not there at the moment, its stored name is kept, and the id is still
        // handed on.
        if (const auto port = findPort(*ports, direction, &MidiPort::id, id))
            prefs.PQ_setValue(keys.namePreference, port->name);
        return id;
    };
    // Noted before connecting, as the old id is gone afterwards.
    const QUuid outputBefore = ports->portId(PortDirection::Output);
    ports->connectPorts({choose(PortDirection::Input), choose(PortDirection::Output)}, index);
    // What the front panel was sent when its pair was attached went nowhere.
    if (index == PortPair::Surface && ports->portId(PortDirection::Output) != outputBefore)
        m_service.memory()->refreshSurface();
}

void PortRouting::rerouteRemotePorts()
{
    const auto memory = m_service.memory();
    CPrmCtrl* multi = memory->multiMap();
    if (!multi)
        return;
    // Cleared first, so that every early return below leaves the surface unrouted.
    multi->surfacePorts().routed = false;

    TMIDIProxyInOut* ports = m_pairs[PortPair::Surface];
    const auto host = m_service.hostPreferences();
    const auto assignment = ports && host ? host->read<HostSurfaceAssignment>() : std::nullopt;
    if (!assignment)
        return;
    // Stands before the test of the mode, so that a record we own is released on each way out.
    const TaskMemory<HostSurfaceAssignment::Ports> owned(assignment->ownsRecord ? assignment->ports
                                                                                : nullptr);
    if (assignment->mode != HostSurfaceAssignment::Assigned)
        return;

    // readSurfaceMode() returns at once unless this is set, so the two lines cannot be swapped. It
    // stays set even if the ports are not found.
    multi->surfacePorts().routed = true;
    readSurfaceMode();
    if (!assignment->ports)
        return;
    const auto input = findPort(*ports, PortDirection::Input, &MidiPort::number, assignment->ports->input);
    const auto output = findPort(*ports, PortDirection::Output, &MidiPort::number, assignment->ports->output);
    // Both or neither: with one port unknown, the present connection is left as it is.
    if (!input || !output)
        return;
    const bool isNew = ports->portId(PortDirection::Output) != output->id;
    ports->connectPorts({input->id, output->id}, PortPair::Surface);
    // Outside remote mode the display is the host's.
    if (isNew && multi->surfacePorts().remoteMode)
        memory->refreshSurface();
}

void PortRouting::send(ByteView message)
{
    // Held while sending, so the pair cannot be detached in the middle of a message. Without an
    // instrument the message is dropped.
    const std::lock_guard lock(m_service.interfaceMutex());
    if (TMIDIProxyInOut* ports = m_pairs[PortPair::Instrument])
        ports->send(message);
}

void PortRouting::receiveFromSurface(ByteView message)
{
    // The mode is read anew before each message, because the message is handled by it. The lock
    // ends with the lambda, before anyone is alerted.
    const auto changed = [&] {
        const auto memory = m_service.memory();
        readSurfaceMode();
        return memory->ReceiveRemoteMidi(message);
    }();
    // Empty means that the message changed no parameter, so there is nothing to mark or alert.
    if (!changed)
        return;
    m_service.qtSide().markModified();
    // The two calls take the address in different orders: high, low, middle here, and high,
    // middle, low in the next.
    m_service.alertAddress(changed->high(), changed->low(), changed->mid());
    m_service.qtSide().internalRemoteControlFocus(changed->high(), changed->mid(), changed->low());
}

void PortRouting::readSurfaceMode()
{
    CPrmCtrl* multi = m_service.memory()->multiMap();
    if (!multi || !multi->surfacePorts().routed || !m_pairs[PortPair::Surface])
        return;
    const auto host = m_service.hostPreferences();
    // If the host gives no answer, the last known mode stays in force.
    if (const auto surface = host ? host->read<HostSurfaceMode>() : std::nullopt)
        multi->surfacePorts().remoteMode = surface->mode == HostSurfaceMode::On;
}
