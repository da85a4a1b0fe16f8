/*
 * Ties one input and one output to ports of the host and carries messages both ways. readPorts()
 * stores the host's lists, and connectPort() looks a wanted id up in them, sets the port number
 * and tells the host. send() and listensTo() go by that number alone, where 0 stops the traffic.
 * The lists must therefore be read before ports are connected, as the constructor and reconnect()
 * do.
 */
#include "hostbridge/midi/port_pair.h"

#include "hostbridge/identity.h"

#include <algorithm>

namespace {

constexpr std::uint8_t StartOfExclusive = 0xF0;
constexpr OLECHAR SurfaceSuffix[] = u"- Remote";

std::atomic<std::uint64_t> nextSequenceNumber;

/// The host has its lists ready when asked: its own thread keeps them current. So nothing waits here, which
/// matters because a scan runs on the GUI thread whenever a port comes or goes.
std::vector<MidiPort> listPorts(IVDPortList* host, bool output)
{
    if (!host)
        return {};
    HostPortList list;
    host->GetPorts(output, &list);
    const TaskMemory<HostPortEntry> entries(list.entries);

    std::vector<MidiPort> ports;
    // A null array counts as empty, whatever the count says.
    for (const HostPortEntry& entry : std::span(list.entries, list.entries ? list.count : 0))
        ports.push_back({entry.number, entry.id, takeOLEString(entry.name)});
    return ports;
}

} // namespace

TInputOutput::TInputOutput(IUnknown* component, IUnknown* host, IVDEventOutput* output, int pairIndex,
                           Reader reader)
    : m_component(component)
    , m_pairIndex(pairIndex)
    , m_output(output)
    , m_portList(queryInterface<IVDPortList>(host))
    , m_connection(queryInterface<IVDPortConnection>(host))
    , m_reader(std::move(reader))
{
    readPortLists();
}

TInputOutput::~TInputOutput()
{
    for (const Direction* direction : {&m_out, &m_in}) {
        if (direction->connected && m_connection)
            askHost(PortOperation::Disconnect, direction->id, nullptr, m_pairIndex);
    }
}

int TInputOutput::deliver(ByteView message, bool systemExclusive, bool shortMessage)
{
    // The reader's answer becomes a byte count: a message of 3 bytes gives 3 if it was taken and 0
    // if not.
    return m_reader(message, systemExclusive, shortMessage) == S_OK ? static_cast<int>(message.size()) : 0;
}

bool TInputOutput::send(ByteView message)
{
    // Read once, so the number that is tested is also the one that goes into the event, even if
    // the port changes meanwhile.
    const std::uint32_t port = m_out.number;
    if (!m_output || port == 0)
        return false;

    // The leading status byte is dropped for system exclusive: F0 43 10 F7 is handed on as 43 10
    // F7.
    auto event = !message.empty() && message[0] == StartOfExclusive
                     ? HOST_MIDI_EVENT::systemExclusive(port, message.subspan(1))
                     : HOST_MIDI_EVENT::fromChannelMessage(port, message);
    // The host's records cannot carry the other messages, and no sender should give up over one.
    if (!event)
        return true;
    // The counter is shared by the pairs, so events sent through different pairs get different
    // numbers.
    event->sequence = nextSequenceNumber++;
    return m_output->PutEvents(&*event, 1) == S_OK;
}

QUuid TInputOutput::portId(int direction) const
{
    const std::lock_guard lock(m_mutex);
    switch (direction) {
    case PortDirection::Input: return m_in.id;
    case PortDirection::Output: return m_out.id;
    default: return {};
    }
}

int TInputOutput::connectPorts(const PortIds& ports, int pairIndex)
{
    const std::lock_guard lock(m_mutex);
    connectPort(m_out, ports.output, pairIndex);
    connectPort(m_in, ports.input, pairIndex);
    return 0;
}

QUuid TInputOutput::portIdByText(const QString& text, bool output) const
{
    // Matches the whole text as portMap() builds it, number included, such as "3;Name".
    return portMap(output).key(text);
}

QString TInputOutput::portTextById(const QUuid& id) const
{
    // Inputs are searched first, then outputs.
    return portMap(false).value(id, portMap(true).value(id, "<unknown port name>"));
}

int TInputOutput::portCount(bool output) const
{
    return static_cast<int>(portMap(output).size());
}

TSystemMIDIMap TInputOutput::portMap(bool output) const
{
    const std::lock_guard lock(m_mutex);
    TSystemMIDIMap texts;
    for (const MidiPort& port : direction(output).ports)
        texts.insert(port.id, QString("%1;%2").arg(port.number).arg(port.name));
    return texts;
}

bool TInputOutput::listensTo(std::uint32_t port) const
{
    // An unlisted input has number 0, and the first test keeps it from matching an event whose
    // port is 0.
    return port != 0 && port == m_in.number;
}

void TInputOutput::enumerate()
{
    for (Direction* direction : {&m_in, &m_out}) {
        // Stops the traffic before the list is replaced. The id and the connected flag stay, so
        // the next connectPort() still knows what the host has connected.
        direction->number = 0;
        readPorts(*direction);
    }
}

void TInputOutput::reconnect()
{
    readPortLists();
    const std::lock_guard lock(m_mutex);
    // connectPorts() locks the mutex again on this thread, which is why it is a recursive one.
    connectPorts(portIds(), m_pairIndex);
}

void TInputOutput::readPortLists()
{
    for (Direction* direction : {&m_in, &m_out})
        readPorts(*direction);
}

void TInputOutput::readPorts(Direction& direction)
{
    // The host is asked before the mutex is taken, so a slow answer does not hold up those who
    // read the directions.
    auto ports = listPorts(m_portList.get(), &direction == &m_out);
    const std::lock_guard lock(m_mutex);
    direction.ports = std::move(ports);
}

void TInputOutput::connectPort(Direction& direction, const QUuid& id, int pairIndex)
{
    const auto port = std::ranges::find(direction.ports, id, &MidiPort::id);
    const bool listed = port != direction.ports.end();
    // The old id is kept because the host must be told to disconnect the port it knows, not the
    // one now wanted.
    const QUuid oldId = std::exchange(direction.id, id);
    direction.number = listed ? port->number : 0;

    const OLECHAR* suffix = pairIndex == PortPair::Surface ? SurfaceSuffix : nullptr;
    if (!m_connection) {
        direction.connected = listed;
    } else if (!direction.connected) {
        // If the host refuses, the flag stays false and the next call tries to connect again.
        direction.connected = listed && SUCCEEDED(askHost(PortOperation::Connect, id, suffix, pairIndex));
    } else if (!listed) {
        askHost(PortOperation::Disconnect, oldId, suffix, pairIndex);
        direction.connected = false;
    } else if (id != oldId) {
        // Reached with a connected direction and a listed port. Going from A to B is one Change;
        // asking for A again sends nothing, which lets reconnect() leave a running connection
        // alone.
        askHost(PortOperation::Change, id, suffix, pairIndex);
    }
}

HRESULT TInputOutput::askHost(PortOperation operation, const QUuid& id, const OLECHAR* nameSuffix,
                              int pairIndex)
{
    // The host gets the index one lower, so pair 1 goes out as 0.
    return m_connection->ConnectPort(operation, &id, nameSuffix, &ComponentClassId, m_component,
                                     pairIndex - 1);
}
